// Two small records declared beside the composite class: the persistent
// settings of a window ("CompositeSettings") and the description of a map
// of tiled blocks ("ObjectMapSpec"), which the engine only declares for
// scripts.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class CompositeSettings : public NamedObject {
 public:
  CompositeSettings(const char* name, NamedObject* parent);
  CompositeSettings(unsigned long classId, const char* name, NamedObject* parent);

  XYWH xywh{0, 0, 0, 0};
};

class ObjectMapSpec : public NamedObject {
 public:
  ObjectMapSpec(const char* name, NamedObject* parent);
  void Clearance() override;

  char* pre = nullptr;  // owned
  int32_t rows = 0;
  int32_t cols = 0;
  float block_width = 0;
  float block_height = 0;
};

// Registers "CompositeSettings" (after the accelerator classes).
void InitializeCompositeSettingsClass();
// Registers "ObjectMapSpec".
void InitializeObjectMapSpecClass();
