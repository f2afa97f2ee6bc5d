// A program outside the project that links the installed libraries.
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

#include "batch/batch.h"
#include "engine/corporate_tax.h"
#include "engine/estate_tax.h"
#include "law/other_tax_law.h"

int main() {
  std::istringstream in("status,exemptions,wages_h\n1,1,50000\n");
  std::ostringstream out, err;
  if (taxes::runCompute(in, out, err) != taxes::kAllRowsComputed) return 1;
  // The last value but one of the row is item 121, the net tax due.
  std::string row = out.str().substr(out.str().find('\n') + 1);
  row.erase(row.rfind(','));
  std::cout << "corporate " << taxes::corporateTax(75'000, false, taxes::kCorporateTaxEarly1993) << " estate "
            << std::llround(taxes::computeEstateTax(1'000'000, 1993, taxes::kEstateTaxEarly1993)) << " net_tax "
            << row.substr(row.rfind(',') + 1) << '\n';
}
