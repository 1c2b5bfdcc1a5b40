/*
 * Exercises field injection: a class lists its Inject fields in DeclareInjections, and an Injector
 * fills them with what its Context holds under each field's exact type. The fixture installs a
 * Config, a Model and the injector itself, so a test can add or replace entries and inject again.
 * Fields do not own what they refer to, which is why several tests drop owners and then look at
 * the field. ApplyInstall does the same work for the objects installed in the context and stops at
 * the first type it cannot find.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InjectionFixtures.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using namespace CoreTest;
using Injection::Context;
using Injection::FieldList;
using Injection::Inject;
using Injection::Injector;
using Injection::NotFoundError;

namespace {
// Counts the runs of Consumer::DeclareInjections; SetUp sets it back to zero because it outlives a
// single test.
int declareCalls = 0;

class Consumer : public Injection::Injectable {
  public:
    Inject<Config> _config;
    Inject<Model> _model;
    Inject<Extra> _extra;
    Inject<View> _view;
    std::string unmarked = "kept";

  protected:
    void DeclareInjections(FieldList& f) override {
        ++declareCalls;
        // _extra and _view are left out on purpose. Listing _extra would make the injection throw,
        // since the fixture installs no Extra.
        f(_config, _model);
    }
};

// A base meant for derivation keeps its marked fields protected.
class PlayBase : public Injection::Injectable {
  public:
    Config* BaseConfig() const { return _config.Get(); }

  protected:
    void DeclareInjections(FieldList& f) override { f(_config); }
    Inject<Config> _config;
};

// Another base first, so the Injectable part is not at the start of the object.
struct Padding {
    virtual ~Padding() = default;
    // The array gives this base a size of its own, so an offset measured from the wrong base would
    // miss _config in Play.
    double filler[3] = {1, 2, 3};
};

class Play final : public Padding, public PlayBase {
  public:
    Inject<Model> _model;
    Inject<Context> _context;

  protected:
    void DeclareInjections(FieldList& f) override {
        // The override replaces the base's list, so the base must be asked explicitly. Without
        // this call _config would stay empty and BaseConfig() would return null.
        PlayBase::DeclareInjections(f);
        f(_model, _context);
    }
};

// The middle field is missing in the tests below.
class Chain : public Injection::Injectable {
  public:
    Inject<Config> _first;
    Inject<Extra> _missing;
    Inject<Model> _last;

  protected:
    // The order of the arguments is the order of filling, and the test of the missing type depends
    // on Extra standing in the middle.
    void DeclareInjections(FieldList& f) override { f(_first, _missing, _last); }
};

class InjectedView : public Engine::Script, public Injection::Injectable {
  public:
    Inject<Config> _config;

  protected:
    void DeclareInjections(FieldList& f) override { f(_config); }
};

class InjectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::LogConsole::SetEchoToStderr(false);
        // The engine runtime is shared by the whole process, so it is reset both before and after
        // each test.
        Engine::Runtime::Reset();
        declareCalls = 0;
        injector = std::make_shared<Injector>(context);
        // The injector goes into the same context it reads from, because ApplyInstall looks it up
        // there and throws NotFoundError without it.
        context.Install(config, model, injector);
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    // Declared first and so destroyed last of these members, after the fixture's pointer to the
    // injector that was built on it.
    Context context;
    std::shared_ptr<Config> config = std::make_shared<Config>(Config{7});
    std::shared_ptr<Model> model = std::make_shared<Model>(Model{"m"});
    std::shared_ptr<Injector> injector;
};
}  // namespace

TEST_F(InjectorTest, FillsMarkedFieldsByExactType) {
    Consumer c;
    injector->Inject(c);
    EXPECT_EQ(c._config.Get(), config.get());
    EXPECT_EQ(c._model->name, "m");
    EXPECT_FALSE(c._extra) << "unlisted fields are left alone";
    EXPECT_EQ(c.unmarked, "kept");
}

TEST_F(InjectorTest, ReinjectingRefreshesFromTheContext) {
    Consumer c;
    injector->Inject(c);
    auto replacement = std::make_shared<Config>(Config{8});
    context.Install(replacement);
    // A filled field does not follow the context by itself; the second call is what replaces the
    // old Config with the new one.
    injector->Inject(c);
    EXPECT_EQ(c._config.Get(), replacement.get());
}

TEST_F(InjectorTest, FieldsReferWithoutOwning) {
    Consumer c;
    injector->Inject(c);
    context.Install(std::make_shared<Model>(Model{"newer"}));
    // Installing the newer Model already dropped the context's reference to the old one, so this
    // releases the last owner and the field reads as empty.
    model.reset();
    EXPECT_FALSE(c._model) << "the replaced model had no owner left";
    injector->Inject(c);
    EXPECT_EQ(c._model->name, "newer");
    EXPECT_EQ(c._model.Value(), context.Get<Model>());
}

TEST_F(InjectorTest, DeclaresOncePerClassAndFillsEveryInstance) {
    Consumer a, b;
    injector->Inject(a);
    injector->Inject(&b);
    EXPECT_EQ(declareCalls, 1);
    EXPECT_EQ(b._config.Get(), config.get()) << "cached offsets fit every instance";
    EXPECT_EQ(b._model.Get(), model.get());
    // A second injector on the same context has to ask Consumer again, which brings the count from
    // 1 to 2.
    Injector other(context);
    other.Inject(a);
    EXPECT_EQ(declareCalls, 2) << "each injector has its own cache";
}

TEST_F(InjectorTest, DerivedClassReachesItsBasesProtectedFields) {
    auto play = std::make_shared<Play>();
    injector->Inject(play);
    EXPECT_EQ(play->BaseConfig(), config.get());
    EXPECT_EQ(play->_model.Get(), model.get());
    EXPECT_EQ(play->_context.Get(), &context);
    PlayBase& asBase = *play;
    Play second;
    // Only the base pointer is passed in, yet _model, which PlayBase knows nothing about, must be
    // filled as well.
    injector->Inject(static_cast<PlayBase*>(&second));
    EXPECT_EQ(second._model.Get(), model.get()) << "the run-time class decides the fields";
    EXPECT_EQ(asBase.BaseConfig(), config.get());
}

TEST_F(InjectorTest, MissingTypeStopsAtThatField) {
    Chain chain;
    try {
        injector->Inject(chain);
        FAIL() << "expected NotFoundError";
    } catch (const NotFoundError& e) {
        EXPECT_EQ(e.Type(), std::type_index(typeid(Extra)));
    }
    EXPECT_EQ(chain._first.Get(), config.get()) << "fields before the missing one are filled";
    EXPECT_FALSE(chain._last) << "fields after it are not";
}

TEST_F(InjectorTest, EmptyAndUnmarkedValuesAreIgnored) {
    injector->Inject(static_cast<Consumer*>(nullptr));
    injector->Inject(std::shared_ptr<Consumer>());
    // An object without marked fields is passed over silently, just like the null pointers above.
    injector->Inject(config);  // no marked fields
    auto service = std::make_shared<Service>();
    injector->Inject(service);  // polymorphic, not injectable
    SUCCEED();
}

TEST_F(InjectorTest, UsingAnEmptyFieldIsAnError) {
    Consumer c;
    // Access through -> or * throws on an empty field, while Get() returns null, so Get() or a
    // bool test is the way to ask whether a field is filled.
    EXPECT_THROW(c._config->value, Injection::EmptyFieldError);
    EXPECT_THROW(*c._view, Injection::EmptyFieldError);
    EXPECT_EQ(c._config.Get(), nullptr);
}

TEST_F(InjectorTest, ComponentFieldsAreWeak) {
    class WithView : public Injection::Injectable {
      public:
        Inject<View> _view;

      protected:
        void DeclareInjections(FieldList& f) override { f(_view); }
    } holder;
    Engine::GameObject* go = Engine::GameObject::Create("views");
    View* view = go->AddComponent<View>();
    context.Install(view);
    injector->Inject(holder);
    EXPECT_EQ(holder._view.Get(), view);
    // The holder is not touched here; its field notices by itself that the component has gone with
    // its game object.
    Engine::GameObject::DestroyImmediate(go);
    EXPECT_FALSE(holder._view) << "reads as absent once destroyed";
}

TEST_F(InjectorTest, ApplyInstallInjectsEveryInstalledObject) {
    auto play = std::make_shared<Play>();
    Engine::GameObject* go = Engine::GameObject::Create("start-up");
    auto* view = go->AddComponent<InjectedView>();
    context.Install(play);
    context.InstallComponent(view);
    context.ApplyInstall();
    EXPECT_EQ(play->_context.Get(), &context);
    EXPECT_EQ(play->BaseConfig(), config.get());
    EXPECT_EQ(view->_config.Get(), config.get()) << "components are injected too";
}

TEST_F(InjectorTest, ApplyInstallNeedsAnInjector) {
    Context bare;
    EXPECT_THROW(bare.ApplyInstall(), NotFoundError);
}

TEST_F(InjectorTest, ApplyInstallStopsAtTheFirstMissingType) {
    auto chain = std::make_shared<Chain>();
    auto later = std::make_shared<Play>();
    // Chain is installed before Play, so it fails on Extra with _first already filled, and Play is
    // not reached. Work done before the error is not undone.
    context.Install(chain, later);
    EXPECT_THROW(context.ApplyInstall(), NotFoundError);
    EXPECT_TRUE(chain->_first);
    EXPECT_FALSE(later->_context) << "objects after the failing one are not injected";
}
