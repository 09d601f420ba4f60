// The media command helpers over the simulated media service: the empty
// command, failures with and without an error text, answers, and the three
// forms of the play command.
#include "music/mci_helper.h"

#include <gtest/gtest.h>

#include <string>

#include "simulated_media_service.h"

namespace {

TEST(SendMciCommand, EmptyCommandGivesMinusOneAndItsMessageWithoutACall) {
  SimulatedMediaService service;
  // Filled beforehand, so the check shows that old content is replaced and not kept or added to.
  std::string answer = "previous";
  EXPECT_EQ(SendMciCommand(service, "", answer), -1);
  // "コマンド文字列が指定されていません" in code page 932.
  EXPECT_EQ(answer,
            "\x83\x52\x83\x7d\x83\x93\x83\x68\x95\xb6\x8e\x9a\x97\xf1\x82\xaa"
            "\x8e\x77\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9"
            "\x82\xf1");
  // QueryMci returns no separate code; a failure comes back as the text "Error:" with the code
  // behind it, which IsMciErrorResult recognises.
  EXPECT_EQ(QueryMci(service, ""), "Error:-1");
  EXPECT_TRUE(service.sent.empty());
  EXPECT_EQ(service.errorTextCalls, 0);
}

TEST(SendMciCommand, FailureGivesTheCodeAndTheErrorTextOrTheFixedMessage) {
  struct Case {
    bool errorTextsAvailable;
    const char* answer;
  };
  const Case cases[] = {
      {true, "simulated error 263"},
      // "Error (文字列が取れません)" in code page 932.
      {false, "Error (\x95\xb6\x8e\x9a\x97\xf1\x82\xaa\x8e\xe6\x82\xea\x82\xdc"
              "\x82\xb9\x82\xf1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorTextsAvailable);
    SimulatedMediaService service;
    service.errorTextsAvailable = c.errorTextsAvailable;
    std::string answer;
    // The CD device is not open, so the query fails.
    EXPECT_EQ(SendMciCommand(service, "status cdaudio mode", answer),
              SimulatedMediaService::kInvalidDeviceName);
    EXPECT_EQ(answer, c.answer);
    // Checked before the next query, which fails too and might ask for a text of its own.
    EXPECT_EQ(service.errorTextCalls, 1);
    // The marker is built from the code alone, so it is the same whether or not an error text can
    // be had.
    EXPECT_EQ(QueryMci(service, "status cdaudio mode"), "Error:263");
  }
}

TEST(SendMciCommand, SuccessGivesTheAnswerWithTheFullAnswerSpace) {
  SimulatedMediaService service;
  service.InsertDisc({60000, 60000, 60000});
  std::string answer;
  ASSERT_EQ(SendMciCommand(service, "open cdaudio", answer), 0);
  EXPECT_EQ(answer, "");
  EXPECT_EQ(QueryMci(service, "status cdaudio number of tracks"), "3");
  EXPECT_EQ(SendMciCommand(service, "status cdaudio mode", answer), 0);
  EXPECT_EQ(answer, "stopped");
  for (const SimulatedMediaService::Sent& s : service.sent) {
    // The helper offers the same answer space to each of these commands, even to the open, whose
    // answer is empty.
    EXPECT_EQ(s.answerLength, 512u) << s.command;
  }
  EXPECT_EQ(service.errorTextCalls, 0);
}

TEST(PlayMci, ComposesThePlayCommandFromTheGivenParts) {
  struct Case {
    const char* start;
    const char* end;
    const char* command;
  };
  // An empty part drops its keyword together with its value, so no bare "from" or "to" is left in
  // the command.
  const Case cases[] = {
      {"", "", "play cdaudio"},
      {"02:00:00:00", "", "play cdaudio from 02:00:00:00"},
      {"", "03:00:00:00", "play cdaudio to 03:00:00:00"},
      {"01:00:10:00", "02:00:00:00", "play cdaudio from 01:00:10:00 to 02:00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SimulatedMediaService service;
    service.InsertDisc({60000, 60000, 60000});
    service.SendString("open cdaudio", nullptr, 0);
    // Positions such as 02:00:00:00 are read in the current time format, so tmsf has to be set
    // before the play.
    service.SendString("set cdaudio time format tmsf", nullptr, 0);
    EXPECT_EQ(PlayMci(service, "cdaudio", c.start, c.end), 0);
    EXPECT_EQ(service.sent.back().command, c.command);
    EXPECT_EQ(service.CdMode(), SimulatedMediaService::Mode::kPlaying);
  }
}

TEST(PlayMci, ReturnsTheCodeOfARejectedPlay) {
  SimulatedMediaService service;
  service.InsertDisc({60000});
  service.SendString("open cdaudio", nullptr, 0);
  // PlayMci does not check its parts: the marker of a failed query goes into the command as a
  // start position, and it is the device that refuses it. The CD poll gets here when the chosen
  // track is not on the disc.
  EXPECT_EQ(PlayMci(service, "cdaudio", "Error:282", ""),
            SimulatedMediaService::kBadInteger);
  EXPECT_EQ(service.CdMode(), SimulatedMediaService::Mode::kStopped);
}

}  // namespace
