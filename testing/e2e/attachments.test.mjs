// Opening an attachment of the sample server's mailbox in the real program: downloaded by
// curl, then handed by xdg-open to the desktop's default application for its type, here a
// stand-in that records what it was given.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../sample-server/app.mjs';
import { startSessionBus, testEnvironment } from './lib/desktop.mjs';
import { updateBuild } from './lib/update_build.mjs';
import { Driver, waitFor } from './lib/webdriver.mjs';

const recorder = join(dirname(fileURLToPath(import.meta.url)), '..', 'standins', 'open-recorder');

async function pdfAttachment(server) {
  const get = async (path) =>
    (
      await fetch(`${server.url}${path}`, { headers: { Authorization: `Bearer ${server.key}` } })
    ).json();
  for (const letter of await get('/api/emails?threaded=false&limit=500')) {
    const files = await get(`/api/emails/${letter.id}/attachments`);
    const pdf = files.find((f) => f.filename.endsWith('.pdf'));
    if (pdf) return { ...pdf, path: `/api/emails/${letter.id}/attachments/${pdf.position}/file` };
  }
  throw new Error('the sample mailbox has no PDF attachment');
}

describe('open_attachment', () => {
  const state = {};
  before(async () => {
    const build = await updateBuild();
    state.server = await startServer({ port: 0, key: 'e2e-attachment-key' });
    state.attachment = await pdfAttachment(state.server);
    state.bus = startSessionBus();
    state.box = testEnvironment(state.bus);
    const home = state.box.home;
    // The stand-in is the default application for PDF files in this home.
    mkdirSync(join(home, '.local', 'share', 'applications'), { recursive: true });
    writeFileSync(
      join(home, '.local', 'share', 'applications', 'morvessa-recorder.desktop'),
      `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %f\nMimeType=application/pdf;\n`,
    );
    mkdirSync(join(home, '.config'), { recursive: true });
    writeFileSync(
      join(home, '.config', 'mimeapps.list'),
      '[Default Applications]\napplication/pdf=morvessa-recorder.desktop\n',
    );
    state.log = join(home, 'opened.log');
    state.box.env.OPEN_STANDIN_LOG = state.log;
    state.driver = await Driver.start(state.box.env);
    state.session = await state.driver.newSession(join(build.installDir, 'morvessa'), [
      '--automation',
    ]);
  });
  after(async () => {
    await state.session?.close();
    state.driver?.stop();
    state.bus?.stop();
    state.box?.cleanup();
    await state.server?.close();
  });

  test('downloads the file with the key and opens it with the default application', async () => {
    const url = `${state.server.url}${state.attachment.path}`;
    const answer = await state.session.invoke('open_attachment', {
      url,
      token: state.server.key,
      filename: `../../${state.attachment.filename}`,
    });
    assert.equal(answer.ok, true, JSON.stringify(answer));
    const path = answer.value;
    assert.equal(path.split('/').at(-1), state.attachment.filename);
    assert.ok(
      path.startsWith(join(state.box.home, '.cache', 'morvessa', 'tmp', 'attachments') + '/'),
      path,
    );
    const served = Buffer.from(
      await (
        await fetch(url, { headers: { Authorization: `Bearer ${state.server.key}` } })
      ).arrayBuffer(),
    );
    assert.deepEqual(readFileSync(path), served);
    await waitFor(
      () => readFileSync(state.log, 'utf8') === `[${path}]\n`,
      10000,
      'the default application',
    );
  });

  test("a wrong key gives curl's refusal", async () => {
    const answer = await state.session.invoke('open_attachment', {
      url: `${state.server.url}${state.attachment.path}`,
      token: 'wrong',
      filename: 'x.pdf',
    });
    assert.deepEqual(answer, {
      ok: false,
      error: 'Не удалось скачать вложение: curl: (22) The requested URL returned error: 401',
      type: 'string',
    });
  });
});
