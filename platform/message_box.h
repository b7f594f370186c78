// Native message boxes: a text, a caption and buttons, answered by the user.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The window that owns a box; the setup library is handed one by the package installer.
using WindowHandle = struct OpaqueWindow*;

// Style bits and answers carry the values of the device's MessageBoxW.
enum MessageBoxStyle : uint32_t {
    MessageBoxOk = 0x00,
    MessageBoxYesNo = 0x04,
    MessageBoxIconQuestion = 0x20,
    MessageBoxIconExclamation = 0x30,
};

enum MessageBoxAnswer : int32_t {
    MessageBoxAnswerOk = 1,
    MessageBoxAnswerYes = 6,
    MessageBoxAnswerNo = 7,
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns the answer. The buttons are Yes and No for MessageBoxYesNo and a
    // single OK for every other style.
    virtual int32_t show(WindowHandle parent, std::u16string_view text, std::u16string_view caption, uint32_t style) = 0;
};

// Linux: the box is written as text to `output`. Its answer is the configured one ("yes" or "no";
// anything answers a box whose only button is OK) when there is one, else a line read from
// `terminal` when there is one, else the default button, the first one, as Enter would choose on
// the device. A configured word that is neither yes nor no is refused with a line on `output`:
// the terminal is asked instead, and without one a yes/no box stays unanswered (0, which every
// caller takes as no).
class ConsoleMessageBoxes final : public MessageBoxes {
public:
    ConsoleMessageBoxes(std::string configuredAnswer, std::FILE* terminal, std::FILE* output);

    // The answer from TIDEWATCH_MESSAGE_BOX_ANSWER, standard input when it is a terminal, and
    // standard error for the box.
    static ConsoleMessageBoxes fromEnvironment();

    int32_t show(WindowHandle parent, std::u16string_view text, std::u16string_view caption, uint32_t style) override;

private:
    std::string m_configuredAnswer;
    std::FILE* m_terminal;
    std::FILE* m_output;
};

struct AskedMessageBox {
    WindowHandle parent;
    std::u16string text;
    std::u16string caption;
    uint32_t style;
    bool operator==(const AskedMessageBox&) const = default;
};

// Answers from a script, in order, and keeps a log of every box shown. A box beyond the script is
// still logged and answers 0, which is no button at all.
class FakeMessageBoxes final : public MessageBoxes {
public:
    explicit FakeMessageBoxes(std::vector<int32_t> answers) : m_answers(std::move(answers)) {}

    int32_t show(WindowHandle parent, std::u16string_view text, std::u16string_view caption, uint32_t style) override;

    const std::vector<AskedMessageBox>& asked() const { return m_asked; }
    size_t unusedAnswers() const { return m_answers.size() - m_nextAnswer; }

private:
    std::vector<int32_t> m_answers;
    size_t m_nextAnswer = 0;
    std::vector<AskedMessageBox> m_asked;
};
