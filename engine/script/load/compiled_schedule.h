// The timed-event clauses of a compiled schedule body. The compiled reader
// reads them; the layer that owns the "Schedule" class turns them into the
// source text its class body reads, so that a compiled schedule makes the
// same events as its source (it registers its writer with the module
// registry). Without a writer the clauses are read past and the skip is
// logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CompiledScheduleClause {
  bool repeating = false;
  int32_t time = 0;
  // The action block as source text, braces included; none without one.
  std::optional<std::string> action;
  // Repeating clauses only.
  int32_t reserved = 0;
  int32_t minInterval = 0;
  int32_t maxInterval = 0;
  int32_t times = -1;
};

using CompiledScheduleWriter = std::string (*)(const std::vector<CompiledScheduleClause>& clauses);
