// The playbook's table of contents: its level-two headings, without their own numbering and
// bold marks.
const HEADING = /^##\s+(\S.*)$/;

export function playbookToc(text: string): string[] {
  return text.split('\n').flatMap((line) => {
    const match = HEADING.exec(line.trim());
    if (!match) return [];
    const title = match[1]
      .replaceAll('**', '')
      .replace(/^\d+\.\s*/, '')
      .trim();
    return title ? [title] : [];
  });
}

export interface PlaybookSize {
  sections: number;
  lines: number;
  characters: number;
}

export const playbookSize = (text: string): PlaybookSize => ({
  sections: playbookToc(text).length,
  lines: text.split('\n').length,
  characters: text.length,
});
