-- The chat rate limit counts a sender's messages and then writes one; a
-- lock on the sender, held until the commit, keeps parallel sends from all
-- counting the same free places.
create or replace function public.send_meetup_message(p_meetup uuid, p_body text) returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
  clean_body text := btrim(coalesce(p_body, ''), E' \t\r\n');
  meetup public.meetups;
  message public.meetup_messages;
  member uuid;
begin
  select m.* into meetup from public.meetups m where m.id = p_meetup;
  if meetup.id is null or not private.is_meetup_member(p_meetup, me) then
    return jsonb_build_object('status', 'not_member');
  end if;
  if clean_body = '' or char_length(clean_body) > 1000 then
    return jsonb_build_object('status', 'invalid');
  end if;
  if private.has_filtered_words(clean_body) then
    return jsonb_build_object('status', 'filtered');
  end if;
  perform pg_advisory_xact_lock(hashtextextended('chat:' || me::text, 0));
  if (select count(*) from public.meetup_messages x
      where x.sender_id = me
        and x.created_at > now() - make_interval(secs => (private.setting('chat_rate_window_seconds'))::int))
     >= (private.setting('chat_rate_limit'))::int then
    return jsonb_build_object('status', 'rate_limited');
  end if;
  insert into public.meetup_messages (meetup_id, sender_id, body) values (p_meetup, me, clean_body)
    returning * into message;
  for member in
    select meetup.organizer_id union select i.user_id from public.meetup_invitees i where i.meetup_id = p_meetup
  loop
    perform public.notify_user(member, me, 'chat', null,
      jsonb_build_object('kind', 'chat', 'meetup_id', p_meetup, 'sender_id', me,
                         'sender_name', public.display_name(me), 'text', left(clean_body, 200), 'place', meetup.place));
  end loop;
  return jsonb_build_object('status', 'sent', 'message', private.message_json(message));
end
$$;
