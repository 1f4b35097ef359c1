#pragma once
// The first name of the form prefix + k (k = 0, 1, 2, ...) that `taken`
// refuses; names offered to the user for a new tool or material.

#include <string>

template <class Taken>
std::string FirstFreeName(const std::string& prefix, Taken&& taken) {
    for (int k = 0;; ++k) {
        std::string candidate = prefix + std::to_string(k);
        if (!taken(candidate)) return candidate;
    }
}
