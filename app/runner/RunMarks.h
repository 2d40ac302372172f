#pragma once

#include <cstddef>
#include <map>
#include <string>

/// Named points in the log and the trace (`mark` steps), for `since`.
struct RunMarks {
    struct Point {
        size_t log = 0;
        size_t trace = 0;
    };
    std::map<std::string, Point> points;
};
