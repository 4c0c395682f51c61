#pragma once
/// Content checks without running the game: every problem a load would log, returned as a
/// list (file, JSON pointer, message) instead. The command-line `validate` builds on these.
///
/// ValidateAll reads layers.json, tags.json, every .json file under Resources/ (each one a
/// template) and under Scenes/ (each one a scene), in sorted order; each problem is listed
/// once, under the file it is in. Component types must be registered first.

#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

class ComponentRegistry;

/// Problems of one file (relative to `contentRoot`, or absolute) and of the templates it
/// instances.
std::vector<ContentProblem> ValidateFile(const std::string& path, const std::string& contentRoot);
/// The same under the current content root.
std::vector<ContentProblem> ValidateFile(const std::string& path);
/// Problems of every content file under `contentRoot`.
std::vector<ContentProblem> ValidateAll(const std::string& contentRoot);

}  // namespace engine
