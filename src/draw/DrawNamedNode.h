// clDrawNamedNode: one entry of a model instance's name lists: a node name in
// the pooled model file and the instance's draw node of that name (not owned).
#pragma once

class clDrawNode;

struct clDrawNamedNode {
    const char* name = nullptr;
    clDrawNode* node = nullptr;
};
