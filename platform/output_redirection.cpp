/*
 * Points the standard output and error descriptors at a file and later puts them back. begin saves
 * copies of the original descriptors, which end restores and closes; a saved output descriptor
 * also marks a redirection as running. Messages for the user go through a separate stream on its
 * own copy, which therefore survives end and is closed by the destructor. The fake redirects
 * nothing and only collects such messages.
 */
#include "platform/output_redirection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unbuffered stream of its own on a copy of the descriptor.
std::FILE* openCopy(int descriptor) {
    // The lower bound 3 keeps the copy off the standard stream numbers even when one of those is
    // closed.
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) {
        return nullptr;
    }
    std::FILE* stream = fdopen(copy, "w");
    if (stream == nullptr) {
        close(copy);
        return nullptr;
    }
    setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

}  // namespace

StandardStreamRedirection::~StandardStreamRedirection() {
    end();
    if (m_userErrors != nullptr) {
        std::fclose(m_userErrors);
    }
}

bool StandardStreamRedirection::begin(const std::string& filePath) {
    // A second begin would save the file's descriptors as the originals and lose the way back.
    if (m_savedOutput >= 0) {
        return false;
    }
    const int file = open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    // Text buffered so far belongs to the old destination; left in the buffer, it would come out
    // in the file.
    std::fflush(stdout);
    std::fflush(stderr);
    m_savedOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    m_savedError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);
    // Line by line, as on a terminal, so the two streams interleave in the order they were written.
    // A buffer of our own makes the C library set the stream up anew.
    static char lineBuffer[BUFSIZ];
    // The buffer is static because stdout goes on using it after begin has returned.
    setvbuf(stdout, lineBuffer, _IOLBF, sizeof lineBuffer);
    // Uses the saved copy, because standard error itself already leads to the file.
    if (m_userErrors == nullptr && m_savedError >= 0) {
        m_userErrors = openCopy(m_savedError);
    }
    m_filePath = filePath;
    return true;
}

std::FILE* StandardStreamRedirection::userErrors() {
    if (m_userErrors == nullptr) {
        // Taken before begin, this copy still reaches the terminal afterwards.
        m_userErrors = openCopy(m_savedError >= 0 ? m_savedError : STDERR_FILENO);
    }
    return m_userErrors != nullptr ? m_userErrors : stderr;
}

void StandardStreamRedirection::end() {
    // Makes a repeated end harmless, such as the destructor's after an explicit one, and keeps the
    // file check below from running without a begin.
    if (m_savedOutput < 0 && m_savedError < 0) {
        return;
    }
    // Must come before the descriptors are put back, so that the last lines reach the file and
    // count in the size tested below.
    std::fflush(stdout);
    std::fflush(stderr);
    if (m_savedOutput >= 0) {
        dup2(m_savedOutput, STDOUT_FILENO);
        close(m_savedOutput);
        m_savedOutput = -1;
    }
    if (m_savedError >= 0) {
        dup2(m_savedError, STDERR_FILENO);
        close(m_savedError);
        m_savedError = -1;
    }
    struct stat status{};
    if (stat(m_filePath.c_str(), &status) == 0 && status.st_size == 0) {
        unlink(m_filePath.c_str());
    }
}

FakeOutputRedirection::FakeOutputRedirection() : m_userErrors(std::tmpfile()) {}

FakeOutputRedirection::~FakeOutputRedirection() {
    if (m_userErrors != nullptr) {
        std::fclose(m_userErrors);
    }
}

std::string FakeOutputRedirection::userErrorText() {
    std::string text;
    if (m_userErrors == nullptr) {
        return text;
    }
    // A stream must be flushed or repositioned between writing and reading. The position is
    // restored afterwards, so later messages are appended and not written over earlier ones.
    std::fflush(m_userErrors);
    const long position = std::ftell(m_userErrors);
    std::rewind(m_userErrors);
    char buffer[512];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, m_userErrors)) > 0) {
        text.append(buffer, count);
    }
    std::fseek(m_userErrors, position, SEEK_SET);
    return text;
}
