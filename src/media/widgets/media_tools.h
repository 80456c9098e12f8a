#pragma once

namespace orvane {

class ToolRegistry;

// The media tools: the MP3 player, the quiz, Sortivo.
void register_media_tools(ToolRegistry &registry);

} // namespace orvane
