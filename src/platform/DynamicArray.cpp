/*
 * Builds the message for the range error that checked array access throws.
 */
#include "platform/DynamicArray.h"

void ThrowRangeError(std::ptrdiff_t index, std::size_t length) {
    throw ERangeError("Range check error: index " + std::to_string(index) + " outside an array of " +
                      std::to_string(length) + " elements");
}
