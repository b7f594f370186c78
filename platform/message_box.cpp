/*
 * Writes message boxes as text and settles on one answer code for each. show keeps an optional
 * answer that stays empty until a source fills it, so a later source is consulted only when the
 * earlier ones gave nothing. Configured words and typed lines are turned into codes by the same
 * helper. The scripted variant replays a list of codes instead and records what it was asked.
 */
#include "platform/message_box.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/utf16_text.h"

namespace {

// What MessageBoxW gives when no button was chosen.
constexpr int32_t kUnanswered = 0;

// The low four bits choose the buttons and the icon bits lie above them: 0x24, yes/no with the
// question icon, masks to 0x04.
bool hasYesNoButtons(uint32_t style) { return (style & 0x0F) == MessageBoxYesNo; }

std::string lowerCase(std::string text) {
    for (char& character : text) {
        // tolower is undefined for negative values other than EOF, and a plain char can be
        // negative for bytes outside ASCII.
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// Looks at the word alone, whatever the box. answerOfWord accepts any word on an OK box, so it
// could not tell there that a configured word is unknown.
bool isAnswerWord(const std::string& word) {
    const std::string answer = lowerCase(word);
    return answer == "yes" || answer == "y" || answer == "no" || answer == "n";
}

// The answer a typed or configured word gives on this box, if any.
std::optional<int32_t> answerOfWord(const std::string& word, uint32_t style) {
    if (!hasYesNoButtons(style)) {
        return MessageBoxAnswerOk;  // the only button
    }
    const std::string answer = lowerCase(word);
    if (answer == "yes" || answer == "y") {
        return MessageBoxAnswerYes;
    }
    if (answer == "no" || answer == "n") {
        return MessageBoxAnswerNo;
    }
    return std::nullopt;
}

const char* wordOfAnswer(int32_t answer) {
    switch (answer) {
        case MessageBoxAnswerYes: return "yes";
        case MessageBoxAnswerNo: return "no";
        case kUnanswered: return "unanswered";
        default: return "ok";
    }
}

// A line without its line end; nothing at the end of input.
std::optional<std::string> readLine(std::FILE* input) {
    std::string line;
    // An int keeps EOF distinct from a byte of value 0xFF.
    int character = 0;
    while ((character = std::fgetc(input)) != EOF && character != '\n') {
        line += static_cast<char>(character);
    }
    // A last line without a line end still counts: "yes" followed by the end of input gives "yes",
    // and only the next call gives nothing.
    if (character == EOF && line.empty()) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace

ConsoleMessageBoxes::ConsoleMessageBoxes(std::string configuredAnswer, std::FILE* terminal, std::FILE* output)
    : m_configuredAnswer(std::move(configuredAnswer)), m_terminal(terminal), m_output(output) {}

ConsoleMessageBoxes ConsoleMessageBoxes::fromEnvironment() {
    const char* configured = std::getenv("TIDEWATCH_MESSAGE_BOX_ANSWER");
    return ConsoleMessageBoxes(configured != nullptr ? configured : "", isatty(STDIN_FILENO) ? stdin : nullptr, stderr);
}

int32_t ConsoleMessageBoxes::show(WindowHandle, std::u16string_view text, std::u16string_view caption, uint32_t style) {
    const int32_t defaultAnswer = hasYesNoButtons(style) ? MessageBoxAnswerYes : MessageBoxAnswerOk;
    const char* buttons = hasYesNoButtons(style) ? "[yes/no]" : "[ok]";
    // Text that cannot be converted is shown as "?". The temporary strings live until fprintf
    // returns, so their c_str pointers stay valid.
    std::fprintf(m_output, "== %s ==\n%s\n", utf8FromUtf16(caption).value_or("?").c_str(),
                 utf8FromUtf16(text).value_or("?").c_str());

    std::optional<int32_t> answer;
    const bool refused = !m_configuredAnswer.empty() && !isAnswerWord(m_configuredAnswer);
    if (refused) {
        // A word we do not know is no answer, least of all the default yes.
        std::fprintf(m_output, "TIDEWATCH_MESSAGE_BOX_ANSWER is \"%s\", which is neither yes nor no; it is not used\n",
                     m_configuredAnswer.c_str());
        // An answer set here skips the question loop. On a yes/no box with a terminal it stays
        // empty, so the user is asked.
        if (!hasYesNoButtons(style)) {
            answer = MessageBoxAnswerOk;  // the only button
        } else if (m_terminal == nullptr) {
            answer = kUnanswered;
        }
    } else if (!m_configuredAnswer.empty()) {
        answer = answerOfWord(m_configuredAnswer, style);
    }
    // An unknown word leaves the answer empty and repeats the question. An empty line or the end
    // of input takes the default, so exhausted input cannot loop forever.
    while (!answer && m_terminal != nullptr) {
        std::fprintf(m_output, "%s ", buttons);
        std::fflush(m_output);
        const std::optional<std::string> line = readLine(m_terminal);
        if (!line || line->empty()) {
            answer = defaultAnswer;
        } else {
            answer = answerOfWord(*line, style);
        }
    }
    // The default applies here only when no word is configured and there is no terminal.
    // kUnanswered is a set value, although it is 0, and passes through unchanged.
    const int32_t chosen = answer.value_or(defaultAnswer);
    std::fprintf(m_output, "%s %s\n", buttons, wordOfAnswer(chosen));
    std::fflush(m_output);
    return chosen;
}

int32_t FakeMessageBoxes::show(WindowHandle parent, std::u16string_view text, std::u16string_view caption,
                               uint32_t style) {
    m_asked.push_back({parent, std::u16string(text), std::u16string(caption), style});
    // The index stops at the end of the script, so unusedAnswers cannot drop below zero.
    return m_nextAnswer < m_answers.size() ? m_answers[m_nextAnswer++] : 0;
}
