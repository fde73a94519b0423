#include "base/file_stream_buffer.h"

namespace base::io {

FileStreamBuffer::~FileStreamBuffer() {
    std::fflush(file_);
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type c) {
    // End of file is not a character: there is nothing buffered to write.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_);
}

}  // namespace base::io
