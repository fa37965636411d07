// The pages of the class reference: an index ("README.md") and one page per
// module or layer ("<module>.md"), a section "## Class" per class.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/reference/class_census.h"
#include "tools/reference/meaning_table.h"

struct ReferenceCounts {
  size_t classes = 0;
  size_t attributes = 0;
  size_t methods = 0;
  size_t events = 0;
};

struct ReferencePages {
  // File name to text.
  std::map<std::string, std::string> files;
  ReferenceCounts counts;
  // The entries without a meaning, as the table would name them.
  std::vector<std::string> withoutMeaning;
};

ReferencePages WriteReferencePages(const ClassCensus& census, MeaningTable& meanings);
