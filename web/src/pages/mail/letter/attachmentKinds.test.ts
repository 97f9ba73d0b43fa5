import { describe, expect, it } from 'vitest';
import { downloadName, previewKind } from './attachmentKinds';

describe('attachment preview', () => {
  it.each([
    ['answer type wins', 'application/pdf', 'image/png', 'a.txt', 'pdf'],
    [
      'octet-stream falls through to metadata',
      'application/octet-stream',
      'image/jpeg',
      'x',
      'image',
    ],
    ['type with parameters', 'text/plain; charset=utf-8', null, 'x.bin', 'text'],
    ['name when types say nothing', null, null, 'REPORT.CSV', 'text'],
    ['log files are text', '', '', 'server.log', 'text'],
    ['audio', 'audio/mpeg', null, 'a', 'audio'],
    ['video by name', null, null, 'clip.mp4', 'video'],
    ['office documents download', 'application/vnd.ms-excel', null, 'a.xlsx', null],
    ['no name, no type', null, null, null, null],
  ])('%s', (_name, answer, meta, name, kind) => {
    expect(previewKind(answer, meta, name)).toBe(kind);
  });

  it('keeps downloads inside their folder', () => {
    expect(downloadName('../../etc/passwd', 0)).toBe('.._.._etc_passwd');
    expect(downloadName('a\\b.txt', 0)).toBe('a_b.txt');
    expect(downloadName('  ', 2)).toBe('attachment-3');
  });
});
