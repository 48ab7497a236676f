#pragma once
// The language of an edition's texts: the window's, the notices' and the
// reply decoder's.

namespace koriva {

enum class Language { Chinese, English };

} // namespace koriva
