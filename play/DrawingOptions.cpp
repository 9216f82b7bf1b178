/*
 * Keeps the single option set in a function-local static, built on first use.
 */
#include "play/DrawingOptions.h"

DrawingOptions& drawingOptions() {
    static DrawingOptions options;
    return options;
}
