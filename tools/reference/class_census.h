// The script classes of the running engine as plain records: what the
// class table says of each class, its attributes and its methods, read
// after every module has registered.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct ParameterRecord {
  std::string name;
  std::string type;
  bool hasDefault = false;
  std::string byDefault;
};

// One calling interface of a method.
struct OverloadRecord {
  // false: the method declares no parameter list at all.
  bool hasList = true;
  std::vector<ParameterRecord> parameters;
  std::string result;  // empty: no result
};

struct MethodRecord {
  std::string name;
  std::vector<OverloadRecord> overloads;
};

struct AttributeRecord {
  std::string name;
  std::string type;
  std::string byDefault;
};

// A script event the class sends: the handler's name and the "$input"
// values it is given.
struct EventRecord {
  std::string name;
  std::vector<ParameterRecord> parameters;
};

// An enumeration or a flag set and the names of its values.
struct NamedValuesRecord {
  bool isSet = false;
  std::vector<std::string> names;
};

struct ClassRecord {
  std::string name;
  std::string base;  // empty: a root class
  // The module or layer that registers the class.
  std::string module;
  std::vector<AttributeRecord> attributes;
  std::vector<MethodRecord> methods;
  std::vector<EventRecord> events;
  // The enumerations and sets its attributes, parameters and results take,
  // in the order they first appear.
  std::vector<std::string> namedValueTypes;
};

struct ClassCensus {
  // In the order of the class table.
  std::vector<ClassRecord> classes;
  std::map<std::string, NamedValuesRecord> namedValues;
  // The names of every enumerator and set member registered.
  std::set<std::string> valueNames;
  // Classes made outside every class origin, which no page can hold.
  std::vector<std::string> withoutModule;
  // Event parameters whose type names no registered type ("Class.OnEvent:
  // type").
  std::vector<std::string> unknownTypes;
};

// Reads every class of the running context's class table.
ClassCensus TakeClassCensus();
