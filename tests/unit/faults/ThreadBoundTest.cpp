// Thread counts at the pool's bound and far above it: the pool stops at the bound and the run
// goes on through it.
#include <gtest/gtest.h>

#include "engine/Operating.h"
#include "unit/engine/EngineFixture.h"

namespace pv::test {
namespace {

class ThreadBoundTest : public EngineFixture {};

TEST_F(ThreadBoundTest, PoolStopsAtTheBoundAndTheRunGoesOn) {
  constexpr int kTop = Operating::kMaxThreads + 1;  // browsers in service at the bound
  project("p", {"a.com"}, {"x\r\ny\r\n"});
  engines({"http://e/?q="});
  Operating& o = shown();
  sim->responder = [&](SimBrowser& b, const std::string&) {
    sim->after(200, [&b] { b.complete(); });
  };
  for (const std::string& count :
       {std::to_string(Operating::kMaxThreads), std::to_string(kTop), std::string("1e999")}) {
    SCOPED_TRACE(count);
    answer(MsgResult::OK);  // the caution above 40
    o.Threads.edit(count);
    start();
    EXPECT_EQ(o.IdleOnes.ListCount(), kTop);
    EXPECT_EQ(o.ReSetTimer.ListCount(), kTop);
    EXPECT_TRUE(o.Web.exists(kTop));
    EXPECT_FALSE(o.Web.exists(kTop + 1));
    const auto sent = sim->navigations.size();
    advance(30000);
    EXPECT_GT(sim->navigations.size(), sent + 20);
    o.Image4.click();  // Stop
    advance(5000);
  }
  for (const auto& [index, url] : sim->navigations) EXPECT_LT(index, kTop);
}

}  // namespace
}  // namespace pv::test
