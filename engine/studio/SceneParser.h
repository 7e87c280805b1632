// SceneParser: turns the text of a scene file into SceneData, or explains in one line why it cannot:
// "FILE:LINE:COLUMN: problem" for broken JSON, "FILE: node PATH: problem" for a value of the wrong
// shape, an unknown kind or key, a missing name, or a timeline naming no animation frames.
// Depends on: JsonReader (RapidJSON). Does not: read files, check that pictures exist (the validator
// does), or build nodes.
#pragma once

#include <memory>
#include <string>

#include "engine/studio/SceneData.h"

namespace whisk::studio {

std::shared_ptr<const SceneData> parseScene(const std::string& file, const std::string& text, std::string& error);

}  // namespace whisk::studio
