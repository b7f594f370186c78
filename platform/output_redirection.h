// Standard output and standard error sent to a file beside the program, as SDL's main wrapper does
// on the device with "stdout.txt"; the file is deleted at the end when nothing was written to it.
#pragma once

#include <cstdio>
#include <string>

class OutputRedirection {
public:
    virtual ~OutputRedirection() = default;
    // Sends both streams to the file (created empty). False, with the streams unchanged, when the
    // file cannot be made.
    virtual bool begin(const std::string& filePath) = 0;
    // Where a message for the person who started the program goes: the standard error the program
    // started with, also after begin.
    virtual std::FILE* userErrors() = 0;
    // Puts the streams back and deletes the file when it is empty; userErrors stays usable.
    virtual void end() = 0;
};

// Linux: the two descriptors are duplicated onto the file, so output written by any library lands
// there too.
class StandardStreamRedirection final : public OutputRedirection {
public:
    StandardStreamRedirection() = default;
    ~StandardStreamRedirection() override;
    StandardStreamRedirection(const StandardStreamRedirection&) = delete;
    StandardStreamRedirection& operator=(const StandardStreamRedirection&) = delete;

    bool begin(const std::string& filePath) override;
    std::FILE* userErrors() override;
    void end() override;

private:
    std::string m_filePath;
    int m_savedOutput = -1;
    int m_savedError = -1;
    std::FILE* m_userErrors = nullptr;
};

// Remembers the file it was asked for and keeps user messages in a temporary file of its own.
class FakeOutputRedirection final : public OutputRedirection {
public:
    FakeOutputRedirection();
    ~FakeOutputRedirection() override;
    FakeOutputRedirection(const FakeOutputRedirection&) = delete;
    FakeOutputRedirection& operator=(const FakeOutputRedirection&) = delete;

    bool begin(const std::string& filePath) override {
        m_filePath = filePath;
        return true;
    }
    std::FILE* userErrors() override { return m_userErrors; }
    void end() override {}

    // Everything written to userErrors so far.
    std::string userErrorText();

    std::string m_filePath;

private:
    std::FILE* m_userErrors;
};
