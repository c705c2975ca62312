#pragma once

#include "assets/model/Model.h"

#include <functional>

namespace assets {

/// The bytes of a .glb file. `paintPng` turns a node's picture recipe into the PNG to embed.
std::string EncodeGlb(const Model& model, const std::function<std::string(const Json&)>& paintPng);

} // namespace assets
