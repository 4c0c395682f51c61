#pragma once
/// The content module: what game code and tools include to declare component fields, load and
/// instantiate templates and scenes, dump objects and check content files.
///
/// - ComponentRegistry / TypeDescriptor: each component type declares its fields once.
/// - Resources: templates by path, scenes by name, instantiation (TemplateLoader underneath).
/// - Layers, Tags: the project's names.
/// - DumpObject, ValidateFile / ValidateAll.
/// The file format is described in docs/CONTENT.md.

#include "engine/content/AssetLibrary.h"
#include "engine/content/AssetPath.h"
#include "engine/content/Color32.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Dump.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/content/Tags.h"
#include "engine/content/TemplateLoader.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/content/Validation.h"
