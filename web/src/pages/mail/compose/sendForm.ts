// Multipart bodies of the sending endpoints.

export function composeForm(fields: {
  to: string[];
  cc: string[];
  subject: string;
  body: string;
  bodyHtml: string | null;
  files: File[];
}): FormData {
  const form = new FormData();
  form.set('to', fields.to.join(','));
  form.set('cc', fields.cc.join(','));
  form.set('subject', fields.subject.trim());
  form.set('body', fields.body);
  if (fields.bodyHtml) form.set('body_html', fields.bodyHtml);
  for (const file of fields.files) form.append('uploads', file, file.name);
  return form;
}

export function replyForm(fields: {
  to: string[];
  cc: string[];
  body: string;
  bodyHtml: string | null;
  generated: string | null | undefined;
  remember: boolean;
  files: File[];
}): FormData {
  const form = new FormData();
  form.set('body', fields.body);
  if (fields.bodyHtml) form.set('body_html', fields.bodyHtml);
  form.set('to', fields.to.join(','));
  form.set('cc', fields.cc.join(','));
  const prepared = !!fields.generated;
  if (prepared) form.set('generated', fields.generated as string);
  form.set('remember', prepared && fields.remember ? 'true' : 'false');
  for (const file of fields.files) form.append('uploads', file, file.name);
  return form;
}

export function forwardForm(fields: {
  to: string[];
  note: string;
  noteHtml: string | null;
  withAttachments: boolean;
}): FormData {
  const form = new FormData();
  form.set('to', fields.to.join(','));
  form.set('note', fields.note);
  if (fields.noteHtml) form.set('note_html', fields.noteHtml);
  form.set('with_attachments', fields.withAttachments ? 'true' : 'false');
  return form;
}
