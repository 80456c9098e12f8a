#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

namespace orvane::test {

// Collects what the code under test writes to one of the process's standard streams
// (STDOUT_FILENO or STDERR_FILENO), at the level of the file descriptor, so a write by any
// library is caught. Test macros log to the standard output as well (in verbose runs), so none
// may run while a capture of it is open.
class OutputCapture
{
public:
    explicit OutputCapture(int stream) : fd(stream)
    {
        file.open();
        flush();
        saved = dup(fd);
        dup2(file.handle(), fd);
    }
    ~OutputCapture() { finish(); }
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    // Ends the capture (once) and returns what was written meanwhile.
    QByteArray finish()
    {
        if (saved >= 0) {
            flush();
            dup2(saved, fd);
            close(saved);
            saved = -1;
            file.seek(0);
            text = file.readAll();
        }
        return text;
    }

private:
    void flush() const { std::fflush(fd == STDERR_FILENO ? stderr : stdout); }

    QTemporaryFile file;
    int fd;
    int saved = -1;
    QByteArray text;
};

} // namespace orvane::test
