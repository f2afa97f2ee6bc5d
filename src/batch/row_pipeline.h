// The batch modes' common run: the input read in chunks of whole records,
// each chunk's rows checked, computed and written into one buffer (on one
// thread or several), the chunks' output and messages then written in input
// order. Internal to the batch library.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string_view>

#include "batch/batch.h"

namespace taxes {

// A growing byte buffer that is written through a pointer: no per-value
// string building, no zero filling.
class OutputBuffer {
 public:
  // Room for n more bytes: write there, then commit the end of what was written.
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return data_.get() + size_;
  }
  void commit(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  void append(std::string_view text);
  std::string_view view() const { return {data_.get(), size_}; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t n);
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Writes what a batch mode makes of each accepted row. Each thread has its own.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Once, when the header was accepted.
  virtual void begin(OutputBuffer&) {}
  // The row's output; an AmountOverflow makes the row a row error, false
  // stops the run (the results cannot be written).
  virtual bool write(const BatchReturn& row, OutputBuffer& out) = 0;
};

struct BatchMode {
  std::function<std::unique_ptr<RowWriter>()> makeWriter;
  // Written between the outputs of two rows.
  std::string_view separator;
  // Rows may be returns still being entered (ReadOptions::incomplete).
  bool incomplete = false;
  // The input read at a time, and the most records a chunk holds (the
  // header counts): a mode that writes much more than it reads keeps the
  // chunks in flight small.
  std::size_t readSize = std::size_t{1} << 18;
  long long chunkRecords = std::numeric_limits<long long>::max();
};

// Runs the mode on the input; out may be null when the writers keep the
// results themselves. Returns one of the batch exit statuses.
int runBatch(std::istream& in, std::ostream* out, std::ostream& err, const ReadOptions& options,
             const BatchMode& mode);

// The run's status once out is flushed: a flush that fails stops the run.
int flushedStatus(std::ostream& out, std::ostream& err, int status);

}  // namespace taxes
