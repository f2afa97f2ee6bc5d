// `taxes columns`: every input and output column of the batch calculator,
// with its label and its rule.
#pragma once

#include <iosfwd>

namespace taxes {

// One column a line: name, input or output, the label the item list or the
// report shows, the rule (input) or the name `--header labels` writes
// (output).
void printColumns(std::ostream& out);

}  // namespace taxes
