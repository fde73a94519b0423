#pragma once
// base::io::FileStreamBuffer: a stream buffer without a put area that hands every
// character, in order, to a standard I/O FILE* and flushes that file when it
// is destroyed; the file stays open. Every printer that writes to an
// std::ostream gets its FILE* twin through printToFile.

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace base::io {

class FileStreamBuffer : public std::streambuf {
public:
    explicit FileStreamBuffer(std::FILE* file) noexcept : file_(file) {}
    FileStreamBuffer(const FileStreamBuffer&) = delete;
    FileStreamBuffer& operator=(const FileStreamBuffer&) = delete;
    ~FileStreamBuffer() override;

protected:
    // Writes c with fputc and returns what fputc returned (EOF on error).
    int_type overflow(int_type c) override;

private:
    std::FILE* file_;
};

// Runs print(stream) on a stream over file, then flushes file.
template <typename Print>
void printToFile(std::FILE* file, Print&& print) {
    FileStreamBuffer buffer(file);
    std::ostream out(&buffer);
    print(out);
}

}  // namespace base::io
