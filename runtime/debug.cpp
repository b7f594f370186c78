/*
 * Formats debug text and passes it to one replaceable sink, keeps the first damaged-data report,
 * and lists the recorded call names. Output goes through currentSink, which is never null because
 * setDebugSink puts standard output in place of a null sink. The state is global and is changed
 * without a lock.
 */
#include "runtime/debug.h"

#include <cstdio>
#include <cstring>

#include "runtime/application.h"

namespace {

void writeToStandardOutput(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

DebugSink currentSink = writeToStandardOutput;

DamagedDataNotice damagedDataNotice = nullptr;
bool damagedDataNoticed = false;
char firstReport[256] = "";

}  // namespace

DebugSink setDebugSink(DebugSink sink) {
    DebugSink previous = currentSink;
    currentSink = sink != nullptr ? sink : writeToStandardOutput;
    return previous;
}

void debugPrintV(const char* format, std::va_list arguments) {
    char text[1024];
    // Holding one byte back leaves room for the added line end: at most 1022 characters are
    // stored, so '\n' lands at 1022 and the terminator at 1023.
    int length = std::vsnprintf(text, sizeof text - 1, format, arguments);
    if (length < 0) {
        return;
    }
    std::size_t used = std::strlen(text);
    if (used == 0 || text[used - 1] != '\n') {
        text[used] = '\n';
        text[used + 1] = '\0';
    }
    currentSink(text);
}

void debugPrint(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    debugPrintV(format, arguments);
    va_end(arguments);
}

void reportDamagedData(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    if (firstReport[0] == '\0') {
        // vsnprintf uses up a va_list, so the stored text needs its own copy.
        std::va_list copy;
        va_copy(copy, arguments);
        std::vsnprintf(firstReport, sizeof firstReport, format, copy);
        va_end(copy);
    }
    debugPrintV(format, arguments);
    va_end(arguments);
    if (damagedDataNotice != nullptr && !damagedDataNoticed) {
        // Set before the call, so that a report made inside the notice does not call it again.
        damagedDataNoticed = true;
        damagedDataNotice();
    }
}

DamagedDataNotice setDamagedDataNotice(DamagedDataNotice notice) {
    DamagedDataNotice previous = damagedDataNotice;
    damagedDataNotice = notice;
    damagedDataNoticed = false;
    firstReport[0] = '\0';
    return previous;
}

const char* firstDamagedDataReport() { return firstReport; }

void formatStackTrace(char* text, std::size_t capacity) {
    std::size_t used = 0;
    auto append = [&](const char* piece) {
        std::size_t length = std::strlen(piece);
        if (used + length + 1 < capacity) {
            std::memcpy(text + used, piece, length);
            used += length;
        }
    };
    append("stacktrace:\n");
    Application* application = Application::getInstance();
    for (int depth = application != nullptr ? application->m_callDepth - 1 : -1; depth >= 0; --depth) {
        // A name and its line end go in together or not at all.
        std::size_t length = std::strlen(application->m_callNames[depth]);
        // The 2 counts the line end and the terminator, so both appends succeed. A name too long
        // is passed over, and shorter outer names may still go in.
        if (used + length + 2 < capacity) {
            append(application->m_callNames[depth]);
            append("\n");
        }
    }
    text[used] = '\0';
}

void fatalError() {
    char text[1024];
    formatStackTrace(text, sizeof text);
    currentSink(text);
}
