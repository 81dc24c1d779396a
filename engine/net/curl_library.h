// Vaulter engine — libcurl, loaded when the first picture is fetched instead of at every start.
//
// Linked into the game, libcurl and the two dozen libraries it brings (TLS, LDAP, SSH, Kerberos, ...) are loaded
// and linked by every start, a headless run or a start that never shows an advert included: about a seventh of the
// process's start. Only the advert pictures use it, from a worker thread, so the worker loads it there, once.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;

  /// The library, loaded and set up (curl_global_init) on the first call from any thread; null, with the reason in
  /// `error`, when it is not installed or lacks a function. Later calls give the same answer.
  static const CurlLibrary* Get(std::string* error);
};

}  // namespace engine
