// Starting the phone's own dialler ("\windows\cprog.exe") and waiting until the user leaves it.
#pragma once

#include <string>
#include <vector>

class PhoneApplication {
public:
    virtual ~PhoneApplication() = default;
    // Starts the program at the device path and waits for it to end. False when it could not start.
    virtual bool startAndWait(std::u16string_view programPath) = 0;
};

// Linux: a desktop has no phone application; nothing is started, and no shell is asked to try.
class NoPhoneApplication final : public PhoneApplication {
public:
    bool startAndWait(std::u16string_view) override { return false; }
};

class FakePhoneApplication final : public PhoneApplication {
public:
    explicit FakePhoneApplication(bool starts) : m_starts(starts) {}
    bool startAndWait(std::u16string_view programPath) override {
        m_started.emplace_back(programPath);
        return m_starts;
    }

    bool m_starts;
    std::vector<std::u16string> m_started;
};
