// Opening a URL in the user's browser, as the device does by starting "iexplore" with the URL as
// its command line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // Starts the browser on the URL and does not wait for it. False when it could not be started.
    virtual bool openUrl(std::u16string_view url) = 0;
};

// Linux: posix_spawnp of the desktop's opener ("xdg-open") with the URL, as UTF-8, as its one
// argument. No shell sees the URL, so nothing in it is ever run as a command. The opener gets the
// caller's environment but none of its open files beyond the three standard streams.
class SpawnBrowserLauncher final : public BrowserLauncher {
public:
    // The program is looked up on PATH; tests name one that does not exist.
    explicit SpawnBrowserLauncher(std::string program = "xdg-open") : m_program(std::move(program)) {}
    bool openUrl(std::u16string_view url) override;

private:
    std::string m_program;
};

// Records every URL asked for and answers as scripted.
class FakeBrowserLauncher final : public BrowserLauncher {
public:
    explicit FakeBrowserLauncher(bool starts) : m_starts(starts) {}
    bool openUrl(std::u16string_view url) override {
        m_opened.emplace_back(url);
        return m_starts;
    }

    bool m_starts;
    std::vector<std::u16string> m_opened;
};
