#pragma once

namespace orvane {

class ToolRegistry;

// The comparative and output tools: the parallel Bible, the PDF printer, the word counter.
void register_output_tools(ToolRegistry &registry);

} // namespace orvane
