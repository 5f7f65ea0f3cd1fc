#pragma once
// Puts a code page in use for one test and the previous one back after it.

#include "platform/CodePage.h"

namespace pv {

class UsingCodePage {
 public:
  explicit UsingCodePage(int number) : before_(CodePage::current().number()) { CodePage::use(number); }
  ~UsingCodePage() { CodePage::use(before_); }
  UsingCodePage(const UsingCodePage&) = delete;
  UsingCodePage& operator=(const UsingCodePage&) = delete;

 private:
  int before_;
};

}  // namespace pv
