// The runtime's debug print and fatal-error report.
//
// Runtime and device checks print their message with debugPrint, then call fatalError, which prints
// "stacktrace:" and the recorded call names, and then return: execution goes on and the caller
// decides what happens next. The host decides where the text goes (standard output by default; the
// program sends standard output to "stdout.txt").
#pragma once

#include <cstdarg>
#include <cstddef>

using DebugSink = void (*)(const char* text);

// printf-style; a line end is added when the text has none.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debugPrintV(const char* format, std::va_list arguments);

// Replaces where debug text goes; null restores standard output. Returns the previous sink.
DebugSink setDebugSink(DebugSink sink);

// Damaged data: a reader that meets data it cannot use (a string constant the pool lacks, a length
// that does not fit the bytes left, a record that breaks its format) reports the details with
// reportDamagedData instead of debugPrint, and goes on as before. The details go where debugPrint's go;
// the first report after the host installs its notice also calls the notice, so that the host can
// tell the user once that the data is at fault.
void reportDamagedData(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the host's notice for damaged data (null: none) and arms it for the run's first report.
// Returns the previous notice.
using DamagedDataNotice = void (*)();
DamagedDataNotice setDamagedDataNotice(DamagedDataNotice notice);

// The text of the first report since the notice was last set ("" when there was none), for a host
// that must say what damaged data kept it from starting.
const char* firstDamagedDataReport();

// Prints "stacktrace:" and the call names of the Application's call-name stack, innermost first.
void fatalError();

// Writes "stacktrace:\n" and one "name\n" line per recorded call name, innermost first, into
// text (always terminated); names that would not fit are left out.
void formatStackTrace(char* text, std::size_t capacity);
