// Downloads against a real server on the loopback interface: what arrives whole, and every way a
// fetch must fail (a missing page, redirect loops and scheme changes, bodies past their limit,
// a stalled server, a closed port) without holding up a frame.

#include "engine/net/Net.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Download;
using engine::DownloadLimits;
using engine::Net;

constexpr std::size_t kAnnouncedBytes = 1'000'000;
constexpr std::size_t kPiece = 16 << 10;

struct Downloads : testing::Test {
    net_test::LoopbackServer server;
    engine::World world;
    // Needs the world already constructed, so it has to stay declared below it.
    Net& net = Net::install(world, engine::NetMode::Network);

    void SetUp() override {
        auto& r = server.routes();
        r.Get("/doc.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<Tallowfinch/>", "text/xml");
        });
        r.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/doc.xml");
        });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        r.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length is announced: only counting the bytes stops it.
            res.set_chunked_content_provider("text/xml", [](std::size_t, httplib::DataSink& sink) {
                const std::string block(16 << 10, 'x');
                for (int i = 0; i < 64 && sink.is_writable(); ++i)
                    sink.write(block.data(), block.size());
                sink.done();
                return true;
            });
        });
        r.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            // A length announced up front, sent in pieces as a static server would.
            res.set_content_provider(kAnnouncedBytes, "image/png",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         const std::string piece(
                                             std::min(kPiece, kAnnouncedBytes - offset), 'p');
                                         sink.write(piece.data(), piece.size());
                                         return true;
                                     });
        });
        r.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/xml", [](std::size_t, httplib::DataSink& sink) {
                sink.write("<Tall", 5);
                std::this_thread::sleep_for(std::chrono::seconds(2));
                sink.done();
                return true;
            });
        });
        server.start();
    }

    // Steps frames (on a real clock, a millisecond apart) until `d` is done, for at most 10 s.
    void finish(const std::shared_ptr<Download>& d) {
        // A steady clock keeps the deadline at ten seconds even if the system time is changed
        // meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!d->isDone() && std::chrono::steady_clock::now() < until) {
            world.step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(d->isDone()) << d->address();
    }
};

TEST_F(Downloads, AGoodDocumentArrivesWholeThroughARedirect) {
    // The direct address and the redirected one must give the same body.
    for (const char* path : {"/doc.xml", "/hop"}) {
        SCOPED_TRACE(path);
        auto d = net.fetch(server.url(path));
        EXPECT_FALSE(d->isDone());  // nothing blocks: the frame loop finishes it
        finish(d);
        EXPECT_TRUE(d->ok()) << d->error();
        EXPECT_EQ(d->body(), "<Tallowfinch/>");
    }
    // Finished downloads no longer count, even while their results are still held elsewhere.
    EXPECT_EQ(net.inFlight(), 0u);

    // Far more than one frame takes in: it arrives over several, whole and in order.
    DownloadLimits picture;
    // Raises the limit to 8 MiB; with the default one this same route is a failure case below.
    picture.maxBytes = std::size_t{8} << 20;
    auto big = net.fetch(server.url("/big-chunked"), picture);
    finish(big);
    ASSERT_TRUE(big->ok()) << big->error();
    // 64 blocks of 16384 bytes make 1048576, which is 1 << 20.
    EXPECT_EQ(big->body(), std::string(std::size_t{1} << 20, 'x'));
}

// Growing a picture by doubling copies it again and again, megabytes inside one frame's step;
// a body whose length the server announced is allocated once, at its first bytes.
TEST_F(Downloads, ABodyOfAnnouncedLengthIsAllocatedOnce) {
    DownloadLimits picture;
    picture.maxBytes = std::size_t{8} << 20;
    auto d = net.fetch(server.url("/announced"), picture);
    finish(d);
    ASSERT_TRUE(d->ok()) << d->error();
    EXPECT_EQ(d->body().size(), kAnnouncedBytes);
    EXPECT_EQ(d->body().capacity(), kAnnouncedBytes);
}

TEST_F(Downloads, EveryBadAnswerEndsAsAFailure) {
    struct Case {
        std::string address;
        DownloadLimits limits;
        std::string because;  // a piece of the error
    };
    DownloadLimits quick;
    // Half of the two seconds the stall route stays silent, so the limit runs out first.
    quick.stallSeconds = 1.0;
    const Case cases[] = {
        {server.url("/missing.xml"), {}, "404"},
        {server.url("/loop"), {}, "redirect"},
        {server.url("/to-file"), {}, "file"},
        {server.url("/big-chunked"), {}, "larger than the 262144 bytes"},
        {server.url("/stall"), quick, "no byte arrived for 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto d = net.fetch(c.address, c.limits);
        finish(d);
        EXPECT_FALSE(d->ok());
        // Looking for a piece of the message proves that the download failed for the intended
        // reason; a mistyped route, for example, would fail too, but with a 404.
        EXPECT_NE(d->error().find(c.because), std::string::npos) << d->error();
    }
}

TEST_F(Downloads, AClosedPortFails) {
    std::string address;
    {
        // Borrows a port that was free a moment ago. The server stops at the end of the block, so
        // the address is well formed but nobody listens there.
        net_test::LoopbackServer gone;
        gone.start();
        address = gone.url("/doc.xml");
    }
    auto d = net.fetch(address);
    finish(d);
    EXPECT_FALSE(d->ok());
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(d->error().empty());
}

TEST_F(Downloads, FileAddressesOnlyWhereAllowedAndTheNetworkNeverInALocalRun) {
    test_support::TempDir dir;
    const std::string file = "file://" + dir.write("doc.xml", "<GameCategory/>");
    DownloadLimits configured;
    configured.allowFile = true;

    // The default limits do not allow files, and the refusal needs no step of the world.
    auto refused = net.fetch(file);
    EXPECT_TRUE(refused->isDone());  // refused at once
    EXPECT_NE(refused->error().find("file address"), std::string::npos);
    for (const char* bad : {"ftp://127.0.0.1/x", "javascript:alert(1)", "", "http://a\nb"}) {
        EXPECT_FALSE(net.fetch(bad)->ok()) << bad;
    }

    // The same address as the refused one; only the permission in the limits differs.
    auto allowed = net.fetch(file, configured);
    finish(allowed);
    EXPECT_EQ(allowed->body(), "<GameCategory/>");
}

TEST(LocalRuns, FetchFilesAndNeverTheNetwork) {
    test_support::TempDir dir;
    engine::World world;
    Net& net = Net::install(world, engine::NetMode::LocalOnly);
    // The error is read straight from the returned download without a step, so the refusal happens
    // inside fetch.
    EXPECT_NE(net.fetch("http://127.0.0.1:9/doc.xml")->error().find("without the network"),
              std::string::npos);
    DownloadLimits configured;
    configured.allowFile = true;
    auto shipped = net.fetch("file://" + dir.write("doc.xml", "<GameCategory/>"), configured);
    // Counts frames where the fixture watches a clock: a local file has to be complete within ten
    // steps.
    for (int frame = 0; frame < 10 && !shipped->isDone(); ++frame)
        world.step(1.0f / 60.0f);
    EXPECT_TRUE(shipped->ok()) << shipped->error();
    EXPECT_TRUE(net.reachable());  // plays as a connected phone
}

// The limit is inclusive: 11 bytes against a limit of 10 fail, and exactly 10 pass.
TEST_F(Downloads, ALimitCountsTheBodyEvenFromAFile) {
    test_support::TempDir dir;
    DownloadLimits small;
    small.allowFile = true;
    small.maxBytes = 10;
    auto d = net.fetch("file://" + dir.write("big.xml", std::string(11, 'x')), small);
    finish(d);
    EXPECT_FALSE(d->ok());
    auto fits = net.fetch("file://" + dir.write("fits.xml", std::string(10, 'x')), small);
    finish(fits);
    EXPECT_TRUE(fits->ok()) << fits->error();
}

// Files are read whole in one go (curl cannot pause them), so the step's byte budget, which
// holds network transfers back, must not fail them: four pictures of 40 KiB in one step.
TEST(LocalRuns, SeveralFilesFetchedInOneStepAllArriveWhole) {
    test_support::TempDir dir;
    engine::World world;
    Net& net = Net::install(world, engine::NetMode::LocalOnly);
    DownloadLimits configured;
    configured.allowFile = true;
    std::vector<std::shared_ptr<Download>> pictures;
    // All four are requested before the first step, so they compete for the same one: 4 times
    // 40960 is 163840 bytes.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "picture" + std::to_string(i) + ".png";
        pictures.push_back(
            net.fetch("file://" + dir.write(name, std::string(40 << 10, 'x')), configured));
    }
    for (int frame = 0; frame < 10; ++frame)
        world.step(1.0f / 60.0f);
    for (const auto& d : pictures) {
        EXPECT_TRUE(d->ok()) << d->error();
        EXPECT_EQ(d->body().size(), std::size_t{40} << 10);
    }
}

// An empty result means the address is refused. The last part of the base after its final slash is
// dropped, so cfg/game.xml with pics/a.png gives cfg/pics/a.png. A full address replaces the base.
// The path pics/../../secret goes down one level and up two, which leaves the base, so it is
// refused like a plain "../".
TEST(Addresses, RelativeAddressesStayBelowTheirBase) {
    struct Case {
        const char* base;
        const char* relative;
        const char* resolved;
    };
    const Case cases[] = {
        {"https://h.org/cfg/game.xml", "pics/a.png", "https://h.org/cfg/pics/a.png"},
        {"file:///srv/remote/", "a.png", "file:///srv/remote/a.png"},
        {"file:///srv/remote/", "https://x.org/a.png", "https://x.org/a.png"},
        {"file:///srv/remote/", "../secret", ""},
        {"file:///srv/remote/", "pics/../../secret", ""},
        {"file:///srv/remote/", "/etc/passwd", ""},
        {"file:///srv/remote/", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::resolveAddress(c.base, c.relative), c.resolved) << c.relative;
    }
    // The scheme comes back in lower case, so callers can compare it directly.
    EXPECT_EQ(engine::schemeOf("HTTPS://x"), "https");
    // A colon after a slash belongs to the path and does not end a scheme.
    EXPECT_EQ(engine::schemeOf("pics/a:b.png"), "");
}

TEST(Reachability, AFakedProbeDecides) {
    engine::World world;
    Net& net = Net::install(world, engine::NetMode::Network);
    // Both answers are tried, so a fixed result could not pass. The probe copies the value because
    // the loop variable ends with each round.
    for (bool online : {false, true}) {
        net.setReachabilityProbe([online] { return online; });
        EXPECT_EQ(net.reachable(), online);
    }
}

}  // namespace
