#pragma once
// The registry that keeps one instance of each window. A window is made at its first use; a window
// that was unloaded is replaced by a new one, made from its design, at the next use.

#include <memory>
#include <vector>

namespace pv {

struct Program;
class Window;
class Welcome;
class Splash;
class Menu;
class TOS;
class Domain;
class Keywords;
class SearchEngines;
class Operating;
class Report;
class ReportView;

class Forms {
 public:
  explicit Forms(Program& program);
  ~Forms();
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;

  pv::Welcome& Welcome();
  pv::Splash& Splash();
  pv::Menu& Menu();
  pv::TOS& TOS();
  pv::Domain& Domain();
  pv::Keywords& Keywords();
  pv::SearchEngines& SearchEngines();
  pv::Operating& Operating();
  pv::Report& Report();
  pv::ReportView& ReportView();

  // True when that window exists and is loaded, without making it.
  bool isLoaded(const char* name) const;

 private:
  template <class T>
  T& get(std::unique_ptr<T>& slot);
  void freeRetired();

  Program& program_;
  std::unique_ptr<pv::Welcome> welcome_;
  std::unique_ptr<pv::Splash> splash_;
  std::unique_ptr<pv::Menu> menu_;
  std::unique_ptr<pv::TOS> tos_;
  std::unique_ptr<pv::Domain> domain_;
  std::unique_ptr<pv::Keywords> keywords_;
  std::unique_ptr<pv::SearchEngines> searchEngines_;
  std::unique_ptr<pv::Operating> operating_;
  std::unique_ptr<pv::Report> report_;
  std::unique_ptr<pv::ReportView> reportView_;
  // Unloaded windows whose handlers may still be under way; freed once the outermost one returns.
  std::vector<std::unique_ptr<Window>> retired_;
};

}  // namespace pv
