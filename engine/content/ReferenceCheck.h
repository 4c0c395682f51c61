#pragma once
/// The second pass of loading a file: every reference path of the file is checked against
/// the file's own objects (nested template instances included) before any object exists, so
/// a bad path is reported once, when the file loads, naming the path and the file. A bad path
/// is replaced by null: the instance gets an empty reference.

#include "engine/content/ContentProblem.h"

namespace engine {

class ComponentRegistry;
class Template;

/// Checks and cleans every reference field value of `file` (not of the templates it instances:
/// they were checked when they loaded).
void CheckReferencePaths(Template& file, const ComponentRegistry& registry,
                         const ProblemSink& sink);

}  // namespace engine
