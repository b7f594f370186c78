// Only one copy of the program runs at a time. The device tells by looking for the game window's
// title; a lock file tells more reliably on a desktop, and it is taken before the program touches
// any file of its own, so a second copy never writes over the running copy's "stdout.txt".
#pragma once

#include <string>

class SingleInstanceLock {
public:
    virtual ~SingleInstanceLock() = default;
    // True when this process now holds the lock (or already did); false when another copy holds it.
    virtual bool acquire() = 0;
};

// Linux: an exclusive flock on a file that stays open until the process ends, so a copy that
// crashed never leaves a stale lock behind.
class FileSingleInstanceLock final : public SingleInstanceLock {
public:
    explicit FileSingleInstanceLock(std::string path) : m_path(std::move(path)) {}
    ~FileSingleInstanceLock() override;
    FileSingleInstanceLock(const FileSingleInstanceLock&) = delete;
    FileSingleInstanceLock& operator=(const FileSingleInstanceLock&) = delete;

    // "tidewatch.lock" in $XDG_RUNTIME_DIR, else "tidewatch-<user id>.lock" in /tmp.
    static std::string defaultPath();

    bool acquire() override;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_descriptor = -1;
};

class FakeSingleInstanceLock final : public SingleInstanceLock {
public:
    explicit FakeSingleInstanceLock(bool anotherCopyRuns) : m_anotherCopyRuns(anotherCopyRuns) {}
    bool acquire() override { return !m_anotherCopyRuns; }

private:
    bool m_anotherCopyRuns;
};
