// The names of the breakable street objects' models, shared by the objects,
// the course preload lists and the sample data: type 0..42's standing model
// (also its line of the parameter table) and model row 43..60's after-break
// model. Null outside the tables and for rows without a model.
#pragma once

enum { BREAK_OBJECT_TYPES = 43, BREAK_OBJECT_MODEL_ROWS = 62 };

const char* BreakObjectModelName(int type);
const char* BreakObjectAfterName(int row);
// The after-break models the kind of a type loads itself (up to two, the
// rest null): what a course with that type preloads besides its model.
struct stBreakObjectBroken {
    const char* name[2];
};
stBreakObjectBroken BreakObjectBrokenModels(int type);
