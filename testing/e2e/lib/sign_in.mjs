// Signs the real program in through its login page, after switching the page to Russian: the
// suites check the Russian texts, whatever language the machine has.
export async function signIn(session, server, timeout = 15000) {
  await session.waitFor('return location.pathname === "/login"', timeout, 'the login page');
  // The old document is marked, so that nothing is typed into it before the reload replaces it.
  await session.run(
    'window.__beforeReload = true; localStorage.setItem("morvessa_lang", "ru"); setTimeout(() => location.reload(), 0); return null;',
  );
  await session.waitFor(
    'return !window.__beforeReload && document.documentElement.lang === "ru" && document.querySelector(".login-submit") !== null',
    timeout,
    'the Russian login page',
  );
  if (await session.run('return document.querySelector(".login-other") !== null'))
    await session.click('.login-other');
  await session.type('input[type=url]', server.url);
  await session.type('input[type=password]', server.key);
  await session.click('.login-submit');
  await session.waitFor('return location.pathname === "/"', timeout, 'the signed-in page');
}
