// Type adaptation: how well a value of one type fits where another type is
// wanted. Overload choice and typed expressions use the costs: 0 for the
// same type, a positive cost for an adaptable one (smaller is closer), a
// negative one when the value does not fit.
#pragma once

class ObjType;

int GetTypeAdaptCost(ObjType* from, ObjType* to);
// Two tuples element by element: a wanted type parameter needs a value
// type parameter and adds its cost, any other element needs the same type;
// extra value elements cost one more, missing ones do not fit.
int GetTupleAdaptCost(ObjType* from, ObjType* to);
// The tuple cost of two calling interfaces; -1 when only one of them is an
// interface or when their result types differ.
int GetIOAdaptCost(ObjType* from, ObjType* to);
// Structural equality; two absent types are equal, one absent type is not.
bool TypesEqual(ObjType* a, ObjType* b);
