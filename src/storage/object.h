#pragma once

// Root of the program's own model and storage classes.
class c_Object {
public:
    virtual ~c_Object() = default;
};
