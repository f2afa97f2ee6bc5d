// Reading the returns CSV in chunks of whole records: the header first, then
// each chunk's rows checked and written by a RowWriter, on one thread or on
// several, the output and the messages always in input order.
#ifndef TAXES_BATCH_ONE_THREAD
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch.h"
#include "batch/csv_split.h"
#include "batch/row_pipeline.h"
#include "text/printable.h"

namespace taxes {
namespace {

// A record longer than this cannot be cut into chunks; no valid row comes
// near it.
constexpr std::size_t kLongestRecord = 4 << 20;
constexpr long long kProgressEvery = 100000;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string lineText(long long line) { return "line " + std::to_string(line) + ": "; }

// Whole records of the input and, once processed, what they gave.
struct Chunk {
  std::string text;
  std::size_t start = 0;     // where the rows begin (after the header)
  long long firstLine = 0;   // record number of the first row
  long long records = 0;     // rows in the chunk
  bool final = false;        // the input ends with this chunk
  bool readFailed = false;   // the input could not be read further
  std::uintmax_t bytesThrough = 0;

  OutputBuffer out;
  long long rowsWritten = 0;
  std::string messages;  // the row errors, each on its line
  bool failed = false;   // some row failed
  std::string stop;      // why the run stops after this chunk (empty: it goes on)

  // Ready for other records; the buffers keep their memory.
  void reset() {
    text.clear();
    start = 0;
    firstLine = records = rowsWritten = 0;
    final = readFailed = failed = false;
    bytesThrough = 0;
    out.clear();
    messages.clear();
    stop.clear();
  }
};

// Chunks done with, to be filled again: their buffers are already paged in.
class ChunkPool {
 public:
  std::unique_ptr<Chunk> take() {
    const std::lock_guard lock(mutex_);
    if (free_.empty()) return std::make_unique<Chunk>();
    std::unique_ptr<Chunk> chunk = std::move(free_.back());
    free_.pop_back();
    chunk->reset();
    return chunk;
  }

  void give(std::unique_ptr<Chunk> chunk) {
    const std::lock_guard lock(mutex_);
    free_.push_back(std::move(chunk));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Chunk>> free_;
};

using Columns = std::vector<InputColumn>;

// The header's fields, checked as they come.
class HeaderHandler {
 public:
  bool field(std::string_view text) {
    const ColumnLookup lookup = findInputColumn(text);
    if (!lookup.column) {
      const std::string column =
          lookup.error.column.empty() ? "column " + std::to_string(columns.size() + 1) : lookup.error.column;
      return refuse(column + ": " + lookup.error.reason);
    }
    const std::string& name = lookup.column->name;
    for (const InputColumn& earlier : columns)
      if (earlier.name == name) return refuse(name + ": the column is named twice");
    columns.push_back(*lookup.column);
    return true;
  }

  // Stops after the header, whatever it holds.
  bool record() {
    for (std::string_view required : kRequiredColumns) {
      if (std::none_of(columns.begin(), columns.end(), [&](const InputColumn& c) { return c.name == required; })) {
        refuse(std::string(required) + ": required column missing");
        break;
      }
    }
    complete = true;
    return false;
  }

  Columns columns;
  std::string error;
  bool complete = false;

 private:
  bool refuse(const std::string& message) {
    error = message;
    return false;
  }
};

bool hasIdColumn(const Columns& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const InputColumn& c) { return c.kind == InputColumn::Kind::Id; });
}

// What each thread keeps from chunk to chunk. Not to be moved: its slots
// point into its builder.
struct Worker {
  Worker(const Columns& columns, const BatchMode& mode)
      : builder(hasIdColumn(columns), mode.incomplete), writer(mode.makeWriter()) {
    for (const InputColumn& column : columns)
      slots.push_back({builder.amountSlot(column), plain_amount::signRange(column.signRule)});
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  ReturnBuilder builder;
  std::unique_ptr<RowWriter> writer;
  std::string unquoted;
  // Where each column's plain amounts go, bound once (see amountSlot).
  struct AmountSlot {
    std::int32_t* target;
    plain_amount::SignRange signs;
  };
  std::vector<AmountSlot> slots;
};

// The rows of one chunk, each field to its column.
class RowHandler {
 public:
  RowHandler(Chunk& chunk, const Columns& columns, Worker& worker, std::string_view separator)
      : chunk_(chunk),
        textBegin_(chunk.text.data()),
        textSize_(chunk.text.size()),
        columns_(columns.data()),
        slots_(worker.slots.data()),
        columnCount_(columns.size()),
        worker_(worker),
        separator_(separator) {}

  // Inlined into the splitter's loop: a call per field costs as much as
  // reading a plain amount.
  [[gnu::always_inline]] bool field(std::string_view text) {
    if (field_ < columnCount_) [[likely]] {
      const Worker::AmountSlot& slot = slots_[field_];
      std::int32_t value;
      if (slot.target && plain_amount::read(text, readableBefore(text), value) &&
          plain_amount::allows(slot.signs, value)) [[likely]]
        *slot.target = value;
      else
        worker_.builder.setText(columns_[field_], text);
    } else {
      tooManyFields();
    }
    ++field_;
    return true;
  }

  bool record() {
    const long long line = chunk_.firstLine + rowsDone_;
    const bool written = finishRow(line);
    worker_.builder.clear();
    field_ = 0;
    ++rowsDone_;
    return written;
  }

  long long rowsDone() const { return rowsDone_; }

 private:
  // Where the bytes before a field are readable from: the chunk's start, or
  // the field's own for one unquoted into the splitter's scratch (compared
  // as addresses, as the two are different buffers).
  const char* readableBefore(std::string_view text) const {
    const auto offset = reinterpret_cast<std::uintptr_t>(text.data()) - reinterpret_cast<std::uintptr_t>(textBegin_);
    return offset <= textSize_ ? textBegin_ : text.data();
  }

  void tooManyFields() {
    if (field_ == columnCount_)
      worker_.builder.fail("field " + std::to_string(field_ + 1), "more fields than the header names");
  }

  bool finishRow(long long line) {
    ReturnBuilder& builder = worker_.builder;
    if (const BatchReturn* row = builder.finish(line)) {
      try {
        if (chunk_.rowsWritten > 0 && !separator_.empty()) chunk_.out.append(separator_);
        if (!worker_.writer->write(*row, chunk_.out)) {
          chunk_.stop = "cannot write the results";
          return false;
        }
        ++chunk_.rowsWritten;
        return true;
      } catch (const AmountOverflow& overflow) {
        builder.fail("compute", overflow.what());
      }
    }
    chunk_.messages += printable(lineText(line) + builder.error().column + ": " + builder.error().reason);
    chunk_.messages += '\n';
    chunk_.failed = true;
    return true;
  }

  Chunk& chunk_;
  const char* textBegin_;
  std::uintptr_t textSize_;
  const InputColumn* columns_;
  const Worker::AmountSlot* slots_;
  std::size_t columnCount_;
  Worker& worker_;
  std::string_view separator_;
  std::size_t field_ = 0;
  long long rowsDone_ = 0;
};

// Why splitting stopped short of the chunk's end, as the message says it.
std::string splitFault(csv::SplitEnd end) {
  switch (end) {
    case csv::SplitEnd::Malformed:
      return "malformed CSV: a quote inside a field that is not quoted, or text after a closing quote";
    case csv::SplitEnd::UnclosedQuote: return "a quoted field is not closed";
    case csv::SplitEnd::LongField:
      return "a field longer than " + std::to_string(csv::kLongestField) + " bytes (an unclosed quote?)";
    case csv::SplitEnd::OpenRecord: return "a row longer than " + std::to_string(kLongestRecord) + " bytes";
    default: return {};
  }
}

// Checks, computes and writes the rows of a chunk.
void processChunk(Chunk& chunk, const Columns& columns, Worker& worker, const BatchMode& mode) {
  worker.builder.clear();
  RowHandler handler(chunk, columns, worker, mode.separator);
  const std::string_view rows = std::string_view(chunk.text).substr(chunk.start);
  const csv::SplitResult split = csv::splitRecords(rows, chunk.final, handler, worker.unquoted);
  if (split.end == csv::SplitEnd::Stopped) return;
  if (split.end != csv::SplitEnd::Done) {
    chunk.stop = printable(lineText(chunk.firstLine + handler.rowsDone()) + splitFault(split.end));
    return;
  }
  if (chunk.readFailed) chunk.stop = "cannot read the input";
}

// The serial first step: reads the input, cuts it after its last whole
// record and reads the header.
class ChunkSource {
 public:
  ChunkSource(std::istream& in, const BatchMode& mode, ChunkPool& pool) : in_(in), mode_(mode), pool_(pool) {}

  // The next chunk, or null once the input is used up.
  std::unique_ptr<Chunk> next() {
    if (ended_) return nullptr;
    std::unique_ptr<Chunk> chunk = pool_.take();
    chunk->text.assign(pending_);
    csv::RecordCut cut = fill(*chunk);
    // More records than a chunk holds: the rest goes to the next chunk, or
    // all of them when the input cannot be read further.
    if (cut.records == mode_.chunkRecords && cut.cut < chunk->text.size()) {
      if (chunk->readFailed)
        cut = csv::findRecordCut(chunk->text);
      else
        chunk->final = false;
    }
    if (chunk->final) {
      chunk->records = cut.records + cut.rowAfter;
    } else if (cut.cut == 0 && !chunk->readFailed) {
      // One record beyond the longest: handed over as it is, so that the
      // rows are checked up to the fault, which ends the run.
      chunk->records = 0;
      ended_ = true;
    } else {
      // After a failed read the record in progress is lost.
      if (!chunk->readFailed) pending_.assign(chunk->text, cut.cut);
      chunk->text.resize(cut.cut);
      chunk->records = cut.records;
    }
    if (chunk->final || chunk->readFailed) ended_ = true;
    chunk->firstLine = nextLine_;
    if (!header_) readHeader(*chunk);
    nextLine_ = chunk->firstLine + chunk->records;
    return chunk;
  }

  const Columns& columns() const { return columns_; }

 private:
  // Reads until the chunk holds a whole record, the input ends or fails, or
  // the record in progress is longer than any valid one.
  csv::RecordCut fill(Chunk& chunk) {
    const std::size_t readSize = mode_.readSize;
    // What is left from the chunk before may already fill this one.
    if (!chunk.text.empty() && mode_.chunkRecords < std::numeric_limits<long long>::max()) {
      const csv::RecordCut cut = csv::findRecordCut(chunk.text, mode_.chunkRecords);
      if (cut.records == mode_.chunkRecords) {
        chunk.bytesThrough = bytesRead_;
        return cut;
      }
    }
    for (;;) {
      const std::size_t had = chunk.text.size();
      chunk.text.resize(had + readSize);
      in_.read(chunk.text.data() + had, static_cast<std::streamsize>(readSize));
      const auto length = static_cast<std::size_t>(in_.gcount());
      chunk.text.resize(had + length);
      bytesRead_ += length;
      chunk.bytesThrough = bytesRead_;
      if (atStart_ && chunk.text.size() >= kUtf8ByteOrderMark.size()) {
        if (std::string_view(chunk.text).starts_with(kUtf8ByteOrderMark)) chunk.text.erase(0, kUtf8ByteOrderMark.size());
        atStart_ = false;
      }
      chunk.readFailed = in_.bad();
      chunk.final = !chunk.readFailed && length < readSize;
      const csv::RecordCut cut = csv::findRecordCut(chunk.text, mode_.chunkRecords);
      if (cut.cut > 0 || chunk.final || chunk.readFailed || chunk.text.size() > kLongestRecord) return cut;
    }
  }

  void readHeader(Chunk& chunk) {
    header_ = true;
    HeaderHandler handler;
    std::string unquoted;
    const csv::SplitResult split = csv::splitRecords(chunk.text, chunk.final, handler, unquoted);
    if (split.end != csv::SplitEnd::Stopped) {
      ended_ = true;
      chunk.stop = split.end == csv::SplitEnd::Done ? chunk.readFailed ? "cannot read the input"
                                                                       : "the input is empty: a header row is needed"
                                                    : printable(lineText(1) + splitFault(split.end));
      chunk.records = 0;
      chunk.start = chunk.text.size();
      return;
    }
    if (!handler.error.empty()) {
      ended_ = true;
      chunk.stop = printable(lineText(1) + handler.error);
      chunk.records = 0;
      chunk.start = chunk.text.size();
      return;
    }
    columns_ = std::move(handler.columns);
    chunk.start = split.position;
    chunk.firstLine = 2;
    --chunk.records;
    mode_.makeWriter()->begin(chunk.out);
  }

  std::istream& in_;
  const BatchMode& mode_;
  ChunkPool& pool_;
  std::string pending_;
  Columns columns_;
  bool header_ = false;
  bool atStart_ = true;
  bool ended_ = false;
  long long nextLine_ = 1;
  std::uintmax_t bytesRead_ = 0;
};

// The serial last step: each chunk's messages, then its output, in input order.
class ChunkSink {
 public:
  ChunkSink(std::ostream* out, std::ostream& err, const ReadOptions& options, std::string_view separator)
      : out_(out), err_(err), options_(options), separator_(separator) {}

  // False once the run stops.
  bool take(const Chunk& chunk) {
    if (!chunk.messages.empty()) {
      clearProgress();
      err_ << chunk.messages;
      status_ = kSomeRowsFailed;
    }
    if (out_ && !chunk.out.empty()) {
      if (rowsWritten_ > 0 && chunk.rowsWritten > 0) out_->write(separator_.data(), static_cast<std::streamsize>(separator_.size()));
      const std::string_view text = chunk.out.view();
      out_->write(text.data(), static_cast<std::streamsize>(text.size()));
      if (!*out_) return stop("cannot write the results");
    }
    rowsWritten_ += chunk.rowsWritten;
    if (!chunk.stop.empty()) return stop(chunk.stop);
    rowsRead_ += chunk.records;
    if (options_.progress && rowsRead_ / kProgressEvery > shownRows_ / kProgressEvery) showProgress(chunk);
    return true;
  }

  int finish() {
    clearProgress();
    return stopped_ ? kRunStopped : status_;
  }

 private:
  bool stop(const std::string& message) {
    clearProgress();
    err_ << message << '\n';
    stopped_ = true;
    return false;
  }

  void showProgress(const Chunk& chunk) {
    shownRows_ = rowsRead_ / kProgressEvery * kProgressEvery;
    std::string text = "\rread " + std::to_string(shownRows_) + " rows";
    if (options_.inputSize > 0)
      text += " (" + std::to_string(std::min<std::uintmax_t>(100, chunk.bytesThrough * 100 / options_.inputSize)) + "%)";
    *options_.progress << text << std::flush;
    progressShown_ = true;
  }

  void clearProgress() {
    if (!progressShown_) return;
    *options_.progress << '\r' << std::string(40, ' ') << '\r' << std::flush;
    progressShown_ = false;
  }

  std::ostream* out_;
  std::ostream& err_;
  const ReadOptions& options_;
  std::string_view separator_;
  int status_ = kAllRowsComputed;
  bool stopped_ = false;
  long long rowsWritten_ = 0;
  long long rowsRead_ = 0;
  long long shownRows_ = 0;
  bool progressShown_ = false;
};

// More threads than cores would only wait for each other (and oneTBB would
// refuse them with a warning on standard error).
int threadsFor([[maybe_unused]] int jobs) {
#ifdef TAXES_BATCH_ONE_THREAD
  return 1;
#else
  const auto cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return jobs > 0 ? std::min(jobs, cores) : cores;
#endif
}

void runSerially(ChunkSource& source, ChunkSink& sink, ChunkPool& pool, const BatchMode& mode) {
  std::unique_ptr<Worker> worker;
  while (std::unique_ptr<Chunk> chunk = source.next()) {
    if (chunk->stop.empty()) {
      if (!worker) worker = std::make_unique<Worker>(source.columns(), mode);
      processChunk(*chunk, source.columns(), *worker, mode);
    }
    if (!sink.take(*chunk)) return;
    pool.give(std::move(chunk));
  }
}

#ifndef TAXES_BATCH_ONE_THREAD
// Serial in-order reading, parallel processing, serial in-order writing, with
// a fixed number of chunks in flight.
void runInParallel(ChunkSource& source, ChunkSink& sink, ChunkPool& pool, const BatchMode& mode, int threads) {
  tbb::enumerable_thread_specific<std::unique_ptr<Worker>> workers;
  std::atomic<bool> stopped = false;
  const auto read = [&](tbb::flow_control& control) -> Chunk* {
    std::unique_ptr<Chunk> chunk = stopped ? nullptr : source.next();
    if (!chunk) control.stop();
    return chunk.release();
  };
  const auto process = [&](Chunk* chunk) -> Chunk* {
    if (chunk->stop.empty() && !stopped) {
      std::unique_ptr<Worker>& worker = workers.local();
      if (!worker) worker = std::make_unique<Worker>(source.columns(), mode);
      processChunk(*chunk, source.columns(), *worker, mode);
    }
    return chunk;
  };
  const auto write = [&](Chunk* chunk) {
    std::unique_ptr<Chunk> owned(chunk);
    if (!stopped && !sink.take(*chunk)) stopped = true;
    pool.give(std::move(owned));
  };
  // Two chunks a thread in flight keep every thread busy.
  const auto chunksInFlight = static_cast<std::size_t>(threads) * 2;
  tbb::task_arena arena(threads);
  arena.execute([&] {
    tbb::parallel_pipeline(chunksInFlight,
                           tbb::make_filter<void, Chunk*>(tbb::filter_mode::serial_in_order, read) &
                               tbb::make_filter<Chunk*, Chunk*>(tbb::filter_mode::parallel, process) &
                               tbb::make_filter<Chunk*, void>(tbb::filter_mode::serial_in_order, write));
  });
}
#endif

// Hands each accepted row to a sink, for forEachReturn.
class SinkWriter final : public RowWriter {
 public:
  explicit SinkWriter(ReturnSink& sink) : sink_(sink) {}
  void begin(OutputBuffer&) override { sink_.begin(); }
  bool write(const BatchReturn& row, OutputBuffer&) override { return sink_.take(row); }

 private:
  ReturnSink& sink_;
};

}  // namespace

void OutputBuffer::append(std::string_view text) {
  if (text.empty()) return;
  char* to = room(text.size());
  std::memcpy(to, text.data(), text.size());
  commit(to + text.size());
}

void OutputBuffer::grow(std::size_t n) {
  const std::size_t capacity = std::max(capacity_ * 2, size_ + n + 4096);
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

int runBatch(std::istream& in, std::ostream* out, std::ostream& err, const ReadOptions& options,
             const BatchMode& mode) {
  ChunkPool pool;
  ChunkSource source(in, mode, pool);
  ChunkSink sink(out, err, options, mode.separator);
  [[maybe_unused]] const int threads = threadsFor(options.jobs);
#ifndef TAXES_BATCH_ONE_THREAD
  if (threads > 1) {
    runInParallel(source, sink, pool, mode, threads);
    return sink.finish();
  }
#endif
  runSerially(source, sink, pool, mode);
  return sink.finish();
}

int forEachReturn(std::istream& in, std::ostream& err, ReturnSink& sink, const ReadOptions& options) {
  ReadOptions serial = options;
  serial.jobs = 1;
  const BatchMode mode{.makeWriter = [&] { return std::make_unique<SinkWriter>(sink); },
                       .separator = {},
                       .incomplete = options.incomplete};
  return runBatch(in, nullptr, err, serial, mode);
}

}  // namespace taxes
