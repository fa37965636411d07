// Which field of a 3D scene object a change names: a change of one
// coordinate of a triple or one channel of a colour names the whole field.
#pragma once

template <class Field>
bool WithinField(const void* member, const Field& field) {
  const char* at = static_cast<const char*>(member);
  const char* start = reinterpret_cast<const char*>(&field);
  return at >= start && at < start + sizeof(Field);
}
