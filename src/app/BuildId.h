#pragma once

/// Which build of the program this is, as replay files record it: the version, the commit and a
/// digest of the program's sources. Worked out at every build (its source is generated then), so it
/// follows the sources without a new configure.
const char* BuildId();
