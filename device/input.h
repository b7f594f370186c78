// Key codes and volume steps of the input pump (AppShell::processEvents in input.cpp).
#pragma once

#include <cstdint>

// Device virtual-key codes the pump acts on.
namespace VirtualKey {
inline constexpr uint32_t Back = 0x08;
inline constexpr uint32_t Clear = 0x0C;
inline constexpr uint32_t Return = 0x0D;
inline constexpr uint32_t Shift = 0x10;
inline constexpr uint32_t Escape = 0x1B;
inline constexpr uint32_t Home = 0x24;
inline constexpr uint32_t Left = 0x25;
inline constexpr uint32_t Up = 0x26;
inline constexpr uint32_t Right = 0x27;
inline constexpr uint32_t Down = 0x28;
inline constexpr uint32_t LetterB = 0x42;
inline constexpr uint32_t LeftWindows = 0x5B;
inline constexpr uint32_t RightWindows = 0x5C;
inline constexpr uint32_t Numpad0 = 0x60;
inline constexpr uint32_t Numpad9 = 0x69;
inline constexpr uint32_t F1 = 0x70;
inline constexpr uint32_t F2 = 0x71;
inline constexpr uint32_t F3 = 0x72;
inline constexpr uint32_t F4 = 0x73;
inline constexpr uint32_t F6 = 0x75;
inline constexpr uint32_t F7 = 0x76;
inline constexpr uint32_t F8 = 0x77;
inline constexpr uint32_t F9 = 0x78;
inline constexpr uint32_t Oem2 = 0xBF;
}  // namespace VirtualKey

// The device's own key messages: pressed only, never released.
constexpr bool isDeviceKeyMessage(uint32_t message) {
    return (message >= 0xBFCE && message <= 0xC02E) || (message >= 0xC07A && message <= 0xC081);
}

// One volume step per channel; ten of them span the 16-bit range.
inline constexpr uint32_t kVolumeStep = 6553;

// Both channels (left low, right high) one step up or down, stopping at full and at silence.
uint32_t raiseWaveOutVolume(uint32_t volume);
uint32_t lowerWaveOutVolume(uint32_t volume);

// The phone's dialler, started by F3.
inline constexpr char16_t kPhoneApplicationPath[] = u"\\windows\\cprog.exe";

// The event the video layer posts when the display orientation changes.
inline constexpr uint8_t kOrientationChangedEvent = 25;
