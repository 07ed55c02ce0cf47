#pragma once

#include <optional>
#include <string>

namespace qor {

// The field checks of the builder's map dialogs, with the standard messages
// the model's dialogs give ("Please enter an integer between 0 and 100.").
// Each answers the message, or nothing when the text passes and `value`
// holds it.
std::optional<std::string> CheckInteger(const std::string& text, long long minimum, long long maximum,
                                        long long* value);
std::optional<std::string> CheckInteger(const std::string& text, long long* value);
std::optional<std::string> CheckNumber(const std::string& text, double minimum, double maximum,
                                       double* value);
std::optional<std::string> CheckNumber(const std::string& text, double* value);
std::optional<std::string> CheckMaxChars(const std::string& text, size_t most);

// How a number stands in an edit: "%g"-like, as the dialogs write floats.
std::string NumberText(double value);

}  // namespace qor
